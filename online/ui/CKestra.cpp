// The online UI host: start-up of its drawing objects and packs, the screen stack and the frame.
#include "CKestra.h"

#include "CGLImage.h"
#include "CKestraASprite.h"
#include "CKestraDisplay.h"
#include "CKestraFont.h"
#include "CKestraGraphicsGL.h"
#include "CKestraPngDecoder.h"
#include "CKestraResFile.h"
#include "CKestraResourceManager.h"
#include "CKestraTouchpad.h"
#include "KestraCZovoSocket.h"
#include "KestraHostServices.h"
#include "KestraMath.h"
#include "KestraOvrinApi.h"
#include "KestraSentence.h"
#include "KestraState.h"
#include "KestraStateChatInvitation.h"
#include "KestraStateDisconnect.h"
#include "KestraStateLogin.h"
#include "KestraTextureTable.h"
#include "OvrinHost.h"
#include "StringManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CKestra* CKestra::g_pKestraInstance = nullptr;
CKestra::ScreenFactory CKestra::s_firstScreen;
int CKestra::g_loadingState = CKestra::kLoadDisplay;
kestra::CGLImage* CKestra::g_pAvatarImage = nullptr;

namespace
{
// Game language (English, French, German, Spanish, Italian, Japanese, two spare) to online UI language slot.
const int kLanguageForGame[8] = {0, 3, 2, 5, 4, 0, 0, 0};
const char* const kLanguageForServer[CKestra::kLanguageSlots] = {"EN", "EN", "DE", "FR", "IT", "ES"};
const int kFontCharSpace[CKestra::kFontCount] = {-2, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, -3, 0, 0};
const char* const kSpriteNames[CKestra::kSpriteCount] = {"menu", "flag"};
const char kFontPack[] = "kestra_font.pak";
const char kResourcePack[] = "kestra_res.pak";
const char kStringPack[] = "kestra_str.pak";
const unsigned kClearColour = 0xFF000000;
const unsigned kButtonColour = 0xFF0000FF;
} // namespace

void CKestra::SetFirstScreenFactory(ScreenFactory factory)
{
	s_firstScreen = std::move(factory);
}

int CKestra::LanguageForGame(int gameLanguage)
{
	// Intended: crash: a game language outside the eight entries read past the table; it gives slot 0.
	return gameLanguage >= 0 && gameLanguage < 8 ? kLanguageForGame[gameLanguage] : 0;
}

const char* CKestra::LanguageForServer(int slot)
{
	// Intended: crash: a slot outside the six read a code from past the table; it gives the code of slot 0.
	return slot >= 0 && slot < kLanguageSlots ? kLanguageForServer[slot] : kLanguageForServer[0];
}

// Intended: crash: a language outside the six slots selected a text table that does not exist; it becomes slot 0.
CKestra::CKestra(void*, void*, void*, int language, const char* device, bool leaderBoardEntry)
    : m_language(language >= 0 && language < kLanguageSlots ? language : 0), m_device(device),
      m_leaderBoardEntry(leaderBoardEntry)
{
	g_pKestraInstance = this;
	kestra::HostServices().frameBudget = &m_frameBudget;
	kestra::CZovoSocket::Startup();
}

CKestra::~CKestra()
{
	sayDecodes();
	delete g_pAvatarImage;
	g_pAvatarImage = nullptr;
	m_advertising.image.reset();
	m_resourcePack.reset();
	m_resourceManager.reset();
	m_display.reset();
	m_graphics.reset();
	for (std::unique_ptr<kestra::CKestraFont>& font : m_fonts)
		font.reset();
	m_touchpad.reset();
	m_stringManager.reset();
	for (std::unique_ptr<kestra::CKestraASprite>& sprite : m_sprites)
		sprite.reset();
	deletePoppedScreens();
	for (KestraState*& screen : m_stack)
	{
		delete screen;
		screen = nullptr;
	}
	m_top = 0;
	delete m_pendingInvitation;
	delete m_pendingDisconnect;
	m_pendingInvitation = nullptr;
	m_pendingDisconnect = nullptr;
	kestra::KestraHostServices& services = kestra::HostServices();
	services.resourceManager = nullptr;
	services.stringManager = nullptr;
	services.textureTable = nullptr;
	if (services.frameBudget == &m_frameBudget)
		services.frameBudget = nullptr;
	m_imageCache.reset();
	kestra::CZovoSocket::Clearup();
	g_loadingState = kLoadDisplay;
	if (g_pKestraInstance == this)
		g_pKestraInstance = nullptr;
}

void CKestra::initialiseGl()
{
	// The game may leave a second texture unit on and texture matrices moved; the 2D drawing assumes neither.
	for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0})
	{
		glActiveTexture(unit);
		glClientActiveTexture(unit);
		glMatrixMode(GL_TEXTURE);
		glLoadIdentity();
		if (unit != GL_TEXTURE0)
		{
			glDisable(GL_TEXTURE_2D);
			glDisableClientState(GL_TEXTURE_COORD_ARRAY);
		}
	}
	glMatrixMode(GL_MODELVIEW);
	SetupScreen(0);
}

void CKestra::SetupScreen(int)
{
	// Mode 0, 480 x 320, is the only display mode.
	m_screenWidth = kScreenWidth;
	m_screenHeight = kScreenHeight;
	m_camera.Init(this, false);
	m_renderer.SetCamera(&m_camera);
	m_renderer.InvertAspect(this, nullptr);
	m_renderer.InvertAspect(this, nullptr);
}

void CKestra::UpdateOrientation()
{
	SetupScreen(m_display ? m_display->GetMode() : 0);
}

void CKestra::SetupLandscape(int mode)
{
	if (m_display)
		m_display->SetMode(mode);
	SetupScreen(mode);
}

void CKestra::Initialize()
{
	initialiseDisplay();
	openFontPack();
	InitFont();
	closeFontPack();
	openResourcePack();
	for (int i = 0; i < kSpriteCount; ++i)
		loadSprite(i);
	loadStrings();
	pushFirstScreen();
}

bool CKestra::Loading()
{
	switch (g_loadingState)
	{
	case kLoadDisplay:
		initialiseDisplay();
		g_loadingState = kLoadFonts;
		m_loadingStep = 0;
		return false;
	case kLoadFonts:
		if (m_loadingStep == 0)
			openFontPack();
		loadFont(m_loadingStep++);
		if (m_loadingStep == kFontCount)
		{
			closeFontPack();
			g_loadingState = kLoadSprites;
			m_loadingStep = 0;
		}
		return false;
	case kLoadSprites:
		if (m_loadingStep == 0)
			openResourcePack();
		loadSprite(m_loadingStep++);
		if (m_loadingStep == kSpriteCount)
			g_loadingState = kLoadStrings;
		return false;
	case kLoadStrings:
		loadStrings();
		g_loadingState = kLoadFirstScreen;
		return false;
	case kLoadFirstScreen:
		pushFirstScreen();
		g_loadingState = kLoadDone;
		return false;
	default:
		g_loadingState = kLoadDisplay;
		return true;
	}
}

void CKestra::initialiseDisplay()
{
	m_deviceId[0] = '\0';
	m_imageCache.reset(new kestra::KestraTextureTable);
	m_display.reset(new kestra::CKestraDisplay);
	m_display->InitializeScreen();
	m_graphics.reset(new kestra::CKestraGraphicsGL);
	m_display->SetMode(0);
	initialiseGl();

	m_resourceManager.reset(new kestra::CKestraResourceManager);
	kestra::KestraHostServices& services = kestra::HostServices();
	services.resourceManager = m_resourceManager.get();
	services.textureTable = m_imageCache.get();
	services.language = m_language;
	// Packs and pictures are found in the application folder, as every other file of the online UI.
	if (!services.mapPath)
		services.mapPath = [](const char* name) { return OvrinHost::CurrentPath(name); };
}

// A missing pack is not fatal: fonts, sprites and texts then come from whatever the manager still finds.
void CKestra::openFontPack()
{
	m_loadingPack.reset(new kestra::CKestraResFile);
	if (!m_loadingPack->Open(kFontPack))
		m_loadingPack->Close();
	m_resourceManager->AddResFile(m_loadingPack.get());
}

void CKestra::closeFontPack()
{
	m_resourceManager->RemoveResFile(m_loadingPack.get());
	m_loadingPack->Close();
}

void CKestra::openResourcePack()
{
	if (!m_loadingPack)
		m_loadingPack.reset(new kestra::CKestraResFile);
	if (m_loadingPack->Open(kResourcePack))
	{
		m_resourceManager->AddResFile(m_loadingPack.get());
		m_resourcePack = std::move(m_loadingPack);
	}
	m_loadingPack.reset();
	m_touchpad.reset(new kestra::CKestraTouchpad);
}

void CKestra::loadSprite(int i)
{
	m_sprites[i].reset(new kestra::CKestraASprite(kSpriteNames[i], nullptr, 1, false));
}

void CKestra::loadStrings()
{
	m_stringManager.reset(new kestra::StringManager);
	kestra::HostServices().stringManager = m_stringManager.get();
	std::unique_ptr<kestra::CKestraResFile> strings(new kestra::CKestraResFile);
	const bool stringsOpen = strings->Open(kStringPack) != 0;
	if (stringsOpen)
		m_resourceManager->AddResFile(strings.get());
	m_stringManager->load();
	if (stringsOpen)
		m_resourceManager->RemoveResFile(strings.get());
}

void CKestra::pushFirstScreen()
{
	KestraState* first = s_firstScreen ? s_firstScreen(this) : new KestraStateLogin(this);
	if (first && !PushKestraState(first))
		delete first;
}

void CKestra::InitFont()
{
	for (int i = 0; i < kFontCount; ++i)
		loadFont(i);
}

void CKestra::loadFont(int i)
{
	m_fonts[i].reset(new kestra::CKestraFont);
	m_fonts[i]->Load(("font" + std::to_string(i + 1)).c_str(), "font");
	m_fonts[i]->SetCharSpacing(kFontCharSpace[i]);
}

int CKestra::Random(int n)
{
	return kestra::Math::Random(0, n);
}

int CKestra::Random(int a, int b)
{
	return kestra::Math::Random(a, b);
}

unsigned CKestra::GetCurMTime()
{
	return kestra::OV_API_GET_TIME();
}

void CKestra::handleTouch(float x, float y, bool down)
{
	m_touchX = x;
	m_touchY = y;
	// Intended: wrong result: a press and its release between two frames (a quick tap, or a slow frame) were lost; the
	// frame sees the press and the next one the release.
	m_pressUnread = m_pressUnread || (down && !m_touchDown);
	m_touchDown = down;
}

bool CKestra::Update()
{
	const unsigned before = kestra::CKestraPngDecoder::DecodeCount();
	const bool finished = runFrame();
	const unsigned decoded = kestra::CKestraPngDecoder::DecodeCount() - before;
	m_decodes.pictures += decoded;
	++m_decodes.frames;
	m_decodes.mostInAFrame = std::max(m_decodes.mostInAFrame, decoded);
	return finished;
}

void CKestra::sayDecodes() const
{
	const char* wanted = std::getenv("SKATE_PICTURE_DECODES");
	if (!wanted || !*wanted || std::strcmp(wanted, "0") == 0)
		return;
	std::fprintf(stderr, "kestra: %u pictures decoded in %u frames, at most %u in one frame\n", m_decodes.pictures,
	             m_decodes.frames, m_decodes.mostInAFrame);
}

bool CKestra::runFrame()
{
	m_frameBudget.NewFrame();
	if (!m_graphics)
		Initialize();
	kestra::_event event{};
	// A start-up through Loading that has not reached the touchpad yet gives no event.
	const bool down = m_touchDown || m_pressUnread;
	m_pressUnread = false;
	if (m_touchpad)
	{
		m_touchpad->Update(m_touchX, m_touchY, down);
		m_touchpad->SetTouchEvent(event);
	}

	deletePoppedScreens();
	if (m_top == 0)
	{
		TerminateGame();
		kestra::OV_DEBUG_FINALIZE();
		return m_exit;
	}
	pushPendingScreens();
	if (KestraState* top = GetCurState())
		top->UpdateAnimation();
	if (KestraState* top = GetCurState())
		top->HandleEvent(event);
	paint();
	return m_exit;
}

bool CKestra::isOwnedByStack(const KestraState* screen) const
{
	for (const KestraState* stacked : m_stack)
		if (screen && stacked == screen)
			return true;
	for (const KestraState* popped : m_popped)
		if (screen && popped == screen)
			return true;
	return false;
}

void CKestra::deletePoppedScreens()
{
	if (m_popped.empty())
		return;
	std::vector<KestraState*> popped;
	popped.swap(m_popped);
	for (KestraState* screen : popped)
		delete screen;
	// A pop-up or a connection-lost notice waiting to be pushed draws the screen beneath it, which may just have
	// gone.
	// Intended: crash: a pop-up already on the stack was told of a screen not beneath it (itself, when on top: painting
	// it never ended).
	if (m_pendingInvitation && !isOwnedByStack(m_pendingInvitation))
		m_pendingInvitation->SetLastState(GetCurState());
	// Intended: crash: a queued notice painted the screen it was made over after that screen popped and was freed.
	if (m_pendingDisconnect)
		m_pendingDisconnect->SetPrevious(GetCurState());
}

void CKestra::pushPendingScreens()
{
	KestraState* top = GetCurState();
	// The pop-up stays the pending one while it lives, to take further invitations.
	// Intended: crash: a pop-up already on the stack under another screen was pushed a second time (and freed twice).
	if (m_pendingInvitation && !isOwnedByStack(m_pendingInvitation) &&
	    top->State() != KestraState::kChatInvitation && !top->IsProcess() && PushKestraState(m_pendingInvitation))
	{
		m_pendingInvitation->CancelRequest();
		m_pendingInvitation->RegisterOnlineObject();
	}
	top = GetCurState();
	if (m_pendingDisconnect && top->State() != KestraState::kDisconnect && PushKestraState(m_pendingDisconnect))
		m_pendingDisconnect = nullptr;
}

void CKestra::paint()
{
	if (!m_graphics)
		return;
	m_graphics->BeginDraw2D(kScreenHeight, kScreenWidth);
	m_graphics->ResetClip();
	if (KestraState* top = GetCurState())
		top->Paint();
	m_graphics->EndDraw2D();
}

bool CKestra::PushKestraState(KestraState* screen)
{
	if (!screen)
		return false;
	if (m_top >= kMaxScreens)
	{
		kestra::OV_DEBUG_OUT("Too more game state! Push failed!\n");
		return false;
	}
	m_stack[++m_top] = screen;
	return true;
}

bool CKestra::PopKestraState(bool switchState)
{
	if (m_top == 0)
		return false;
	m_popped.push_back(m_stack[m_top]);
	m_stack[m_top--] = nullptr;
	if (KestraState* top = GetCurState())
	{
		top->CancelRequest();
		top->RegisterOnlineObject();
		if (switchState)
			top->SwitchState();
	}
	return true;
}

void CKestra::AutoStartGame(int mode, const char* partner)
{
	m_autoStartMode = mode;
	// Intended: wrong result: a partner's name longer than the name kept was cut inside a character; it is cut between characters.
	KestraSentence::FormatInto(m_autoStartPartner, sizeof m_autoStartPartner, nullptr, partner);
}

KestraState* CKestra::GetCurState()
{
	return m_top > 0 ? m_stack[m_top] : nullptr;
}

KestraState* CKestra::GetChatState()
{
	for (int slot = 1; slot <= m_top; ++slot)
		if (m_stack[slot]->State() == KestraState::kChat)
			return m_stack[slot];
	return nullptr;
}

void CKestra::PopKestraStateAction()
{
	deletePoppedScreens();
}

bool CKestra::PopToStateChat()
{
	int chat = 0;
	for (int slot = m_top; slot >= 1 && !chat; --slot)
		if (m_stack[slot]->State() == KestraState::kChat)
			chat = slot;
	if (!chat)
		return false;
	while (m_top > chat)
	{
		delete m_stack[m_top];
		m_stack[m_top--] = nullptr;
	}
	GetCurState()->CancelRequest();
	GetCurState()->RegisterOnlineObject();
	return true;
}

void CKestra::ClearScreen()
{
	if (!m_graphics)
		return;
	m_graphics->SetClip(0, 0, kScreenWidth, kScreenHeight);
	m_graphics->m_color = kClearColour;
	m_graphics->FillRect(0, 0, kScreenWidth, kScreenHeight);
}

kestra::CKestraFont* CKestra::GetFont(int index)
{
	return index >= 0 && index < kFontCount ? m_fonts[index].get() : nullptr;
}

kestra::CKestraGraphics* CKestra::GetGraphics()
{
	return m_graphics.get();
}

kestra::CKestraASprite* CKestra::GetASprite(int index)
{
	return index >= 0 && index < kSpriteCount ? m_sprites[index].get() : nullptr;
}

void CKestra::DrawButton(kestra::_TouchRect rect)
{
	if (!m_graphics)
		return;
	m_graphics->m_color = kButtonColour;
	m_graphics->FillRect(rect.x, rect.y, rect.w, rect.h);
}

void CKestra::DrawImage(kestra::CKestraImage* image, int x, int y, int anchor)
{
	if (m_graphics)
		m_graphics->DrawImage(image, x, y, anchor);
}
