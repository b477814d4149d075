// SpinMenu: a 3D carousel: item models placed on the attachment nodes of an animated wheel, turned one slot
// at a time by calls or by horizontal swipes (with inertia after a fast one), reporting the item in front.
#include "menus/SpinMenu.h"

#include "camera/AnimatedCamera.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"
#include "menus/SpinMenuDescriptor.h"
#include "menus/SwfMenu.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "DazizidoDevice.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const CLIP_STATIC = "static";
const char* const CLIP_LEFT_TO_RIGHT = "left2right";
const char* const CLIP_RIGHT_TO_LEFT = "right2left";
//! The scene managers' update value that means "the engine timer's time".
constexpr float FOLLOW_ENGINE_TIMER = -123456.0f;
constexpr float MIN_SPEED = 1.0f;
constexpr float MAX_SPEED = 4.0f;
//! A fling shorter than this does not carry the wheel on.
constexpr float FLING_DISTANCE = 100.0f;
//! A drag shorter than this asks no steps while the finger is down.
constexpr float DRAG_DISTANCE = 140.0f;
constexpr float MIN_DRAG_SUM = 10.0f;

//! The nodes of the subtree under `node`, itself included; 0 for none.
unsigned countNodes(const zaz::scene::ISceneNode* node)
{
	if (node == nullptr)
		return 0;
	unsigned count = 1;
	for (const zaz::scene::ISceneNode* child : node->getChildren())
		count += countNodes(child);
	return count;
}
} // namespace

zaz::scene::ISceneManager* SpinMenu::s_deviceSceneManager = nullptr;

zaz::scene::ISceneManager* SpinMenu::deviceSceneManager()
{
	if (s_deviceSceneManager != nullptr)
		return s_deviceSceneManager;
	zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device != nullptr ? device->getSceneManager() : nullptr;
}

SpinMenu::SpinMenu(const char* descriptionFile, zaz::scene::ISceneNode** content, unsigned* arrangement, unsigned numItems)
	: m_contentSceneNodeArray(content)
	, m_arrangementMap(arrangement)
	, m_numItems(content != nullptr && arrangement != nullptr ? numItems : 0)
{
	const SpinMenuDescriptor description(descriptionFile);
	if (zaz::scene::ISceneManager* device = deviceSceneManager())
	{
		m_sceneManager = device->createNewSceneManager(false);
		m_sceneManagerHidden = device->createNewSceneManager(false);
	}
	m_wheelPlaceHolder = new SimpleAnimatedWorldObject(-1);
	m_wheelPlaceHolder->Load(description.carousselMeshFilename.c_str(), description.carousselAnimFilename.c_str());
	m_rect = zaz::core::rect<int>(description.screenX0, description.screenY0, description.screenX1, description.screenY1);

	if (m_sceneManager != nullptr)
	{
		m_camera = new AnimatedCamera(m_sceneManager, description.cameraFilename.c_str());
		m_sceneManager->setActiveCamera(m_camera->GetCameraNode());
		if (zaz::scene::ISceneNode* wheel = m_wheelPlaceHolder->GetSceneNode())
			m_sceneManager->getRootSceneNode()->addChild(wheel);
		SceneNodeTraverseTools::SetCulling(m_sceneManager->getRootSceneNode(), zaz::scene::EAC_FRUSTUM_BOX);
	}

	m_numNodes = static_cast<unsigned>(description.numNodes);
	// Intended: unsafe input: a node count no wheel could have (up to 2^31, or a negative one) made and searched as many slots; a wheel has no more slots than nodes.
	if (m_numNodes > countNodes(m_wheelPlaceHolder->GetSceneNode()))
	{
		Logs::warning((std::string("Carousel description ") + (descriptionFile ? descriptionFile : "(null)") +
			" names more slots than its wheel has nodes: the carousel shows nothing").c_str());
		m_numNodes = 0;
	}
	for (unsigned i = 0; i < m_numNodes; ++i)
		m_attachSceneNodeArray.push_back(m_wheelPlaceHolder->FindSceneNode(description.NodeName(int(i) + 1).c_str()));

	UpdateWheelState();
	Stay();
	Update();
	if (m_camera != nullptr)
	{
		m_camera->UpdateViewMatrix();
		m_camera->UpdateProjectionMatrix();
	}
}

SpinMenu::~SpinMenu()
{
	// The models are their owners' (SubSpinMenuFramework): unhook them before the scenes go.
	for (unsigned i = 0; i < m_numItems; ++i)
		if (zaz::scene::ISceneNode* node = m_contentSceneNodeArray[i])
			node->remove();
	delete m_wheelPlaceHolder;
	// The camera first: a still camera of its own lives in the scene that clear() empties.
	delete m_camera;
	for (zaz::scene::ISceneManager* scene : {m_sceneManager, m_sceneManagerHidden})
		if (scene != nullptr)
		{
			scene->clear();
			scene->drop();
		}
}

// --- Wheel -------------------------------------------------------------------------------------------

void SpinMenu::UpdateWheelState()
{
	// Intended: crash: an empty element library (an empty or damaged .gmap) took the positions modulo 0; a carousel of no items places nothing and turns no front.
	if (m_numItems == 0 || m_sceneManagerHidden == nullptr)
		return;
	for (unsigned i = 0; i < m_numItems; ++i)
		if (zaz::scene::ISceneNode* node = m_contentSceneNodeArray[i])
			m_sceneManagerHidden->getRootSceneNode()->addChild(node);
	const long long middle = (static_cast<long long>(m_numNodes) - 1) / 2;
	const long long count = m_numItems;
	for (unsigned slot = 0; slot < m_numNodes; ++slot)
	{
		zaz::scene::ISceneNode* attachment = m_attachSceneNodeArray[slot];
		// Intended: crash: a description naming a node its wheel lacks hung the item on no node; that slot stays empty.
		if (attachment == nullptr)
			continue;
		// A true circular modulo, so that fewer items than half the slots still wrap around.
		const long long position = ((slot + static_cast<long long>(m_tempItem) - middle) % count + count) % count;
		const unsigned index = m_arrangementMap[position];
		// Intended: crash: an arrangement entry past the items or an item whose model could not be built hung a node that does not exist; the slot stays empty.
		if (index < m_numItems && m_contentSceneNodeArray[index] != nullptr)
			attachment->addChild(m_contentSceneNodeArray[index]);
	}
}

void SpinMenu::moveFront(int step)
{
	if (m_numItems == 0)
		return;
	m_tempItem = static_cast<unsigned>((static_cast<long long>(m_tempItem) + m_numItems + step) % m_numItems);
	UpdateWheelState();
}

void SpinMenu::PreDecrementIndex()
{
	moveFront(-1);
}

void SpinMenu::PostDecrementIndex()
{
	moveFront(-1);
}

void SpinMenu::PostIncrementIndex()
{
	moveFront(1);
}

void SpinMenu::setWheelScale(float scale)
{
	m_wheelPlaceHolder->SetScale(scale);
}

bool SpinMenu::isWheelPlaying() const
{
	return m_wheelPlaceHolder->m_isAnimPlaying;
}

float SpinMenu::wheelTime() const
{
	return m_wheelPlaceHolder->GetAnimCurrentTime();
}

void SpinMenu::startStep(const char* name)
{
	m_wheelPlaceHolder->SetAnim(name, false, speed());
	m_wheelPlaceHolder->SetScale(speed());
	m_wheelPlaceHolder->PlayCurAnimFromStart();
	m_wheelPlaceHolder->m_isAnimPlaying = m_wheelPlaceHolder->m_curAnim >= 0;
}

void SpinMenu::Stay()
{
	m_rotation = ROTATION_NONE;
	m_signScale = 1.0f;
	m_wheelPlaceHolder->SetAnim(CLIP_STATIC, false, 1.0f);
	m_wheelPlaceHolder->SetScale(1.0f);
	m_wheelPlaceHolder->PlayCurAnimFromStart();
	m_currentItem = m_tempItem;
	m_isPerformingExternalCall = false;
}

void SpinMenu::Render()
{
	if (m_sceneManager != nullptr)
		m_sceneManager->drawAll();
}

// --- Rotation requests -------------------------------------------------------------------------------

void SpinMenu::RotateCW()
{
	if (!m_isEnabled || m_isPerformingExternalCall)
		return;
	switch (m_rotation)
	{
	case ROTATION_CCW:
	case ROTATION_CCW_FORTH:
		m_rotation = ROTATION_CW_BACK;
		m_signScale = -1.0f;
		setWheelScale(-speed());
		return;
	case ROTATION_CCW_BACK:
		m_rotation = ROTATION_CW_FORTH;
		m_signScale = 1.0f;
		setWheelScale(speed());
		return;
	case ROTATION_NONE:
		m_rotation = ROTATION_CW;
		--m_currentRemainScolling;
		PreDecrementIndex();
		m_signScale = 1.0f;
		startStep(CLIP_RIGHT_TO_LEFT);
		break;
	default:
		return;
	}
	if (m_bInternalCall)
		m_bJustStartedSpinning = true;
	else
		m_isPerformingExternalCall = true;
}

void SpinMenu::RotateCCW()
{
	if (!m_isEnabled || m_isPerformingExternalCall)
		return;
	switch (m_rotation)
	{
	case ROTATION_CW:
	case ROTATION_CW_FORTH:
		m_rotation = ROTATION_CCW_BACK;
		m_signScale = -1.0f;
		setWheelScale(-speed());
		return;
	case ROTATION_CW_BACK:
		m_rotation = ROTATION_CCW_FORTH;
		m_signScale = 1.0f;
		setWheelScale(speed());
		return;
	case ROTATION_NONE:
		// The front position moves on when the clip ends.
		m_rotation = ROTATION_CCW;
		--m_currentRemainScolling;
		m_signScale = 1.0f;
		startStep(CLIP_LEFT_TO_RIGHT);
		break;
	default:
		return;
	}
	if (m_bInternalCall)
		m_bJustStartedSpinning = true;
	else
		m_isPerformingExternalCall = true;
}

// --- Frame -------------------------------------------------------------------------------------------

void SpinMenu::Update()
{
	m_bJustStartedSpinning = false;
	UpdateTouchScreen();
	for (zaz::scene::ISceneManager* scene : {m_sceneManager, m_sceneManagerHidden})
		if (scene != nullptr)
			scene->update(FOLLOW_ENGINE_TIMER);
	completeStep();
	chaseSpeed();
	setWheelScale(m_baseSpinSpeed * m_signScale * m_currentSpinSpeed);
	UpdateVirtualInput();
	if (m_camera != nullptr)
	{
		m_camera->UpdateViewMatrix();
		m_camera->UpdateProjectionMatrix();
	}
}

void SpinMenu::completeStep()
{
	switch (m_rotation)
	{
	case ROTATION_CCW:
	case ROTATION_CCW_FORTH:
		if (!isWheelPlaying())
		{
			PostIncrementIndex();
			Stay();
		}
		break;
	case ROTATION_CW:
	case ROTATION_CW_FORTH:
		if (!isWheelPlaying())
			Stay();
		break;
	case ROTATION_CCW_BACK:
		// The clockwise step moved the front back when it began: undo that.
		if (wheelTime() < 0.01f)
		{
			PostIncrementIndex();
			Stay();
		}
		break;
	case ROTATION_CW_BACK:
		if (wheelTime() < 0.01f)
			Stay();
		break;
	default:
		break;
	}
}

void SpinMenu::chaseSpeed()
{
	if (m_currentRemainScolling <= 0)
	{
		m_targetSpinSpeed = 1.0f;
		m_spinChaseTime = 10.0f;
	}
	else if (m_currentRemainScolling == 1)
		m_spinChaseTime = 50.0f;
	const float dt = Application::getDT(false);
	const float diff = m_targetSpinSpeed - m_currentSpinSpeed;
	if (std::fabs(diff) < 0.05f)
		m_currentSpinSpeed = m_targetSpinSpeed;
	else
	{
		const float step = std::min(std::min((1000.0f / m_spinChaseTime) * 0.1f * std::min(dt, 0.5f), 0.5f), std::fabs(diff));
		m_currentSpinSpeed += diff > 0.0f ? step : -step;
	}
	m_currentSpinSpeed = std::max(MIN_SPEED, std::min(MAX_SPEED, m_currentSpinSpeed));
}

void SpinMenu::UpdateVirtualInput()
{
	m_bInternalCall = true;
	if (m_enabledInertia && m_currentRemainScolling > 0)
	{
		if (m_touchState.m_dragStatus == TouchState::TOUCH_STATUS_SCROLLING_LEFT)
			RotateCCW();
		else
			RotateCW();
	}
	else if (m_touchState.m_collectTouchID != -1)
	{
		if (m_touchState.m_currentSwipeDirection == tsbase::swipe::LEFT)
			RotateCCW();
		else if (m_touchState.m_currentSwipeDirection == tsbase::swipe::RIGHT)
			RotateCW();
	}
	m_bInternalCall = false;
}

// --- Touch analysis ----------------------------------------------------------------------------------

void SpinMenu::askSteps(float distance, float oneStepAbove, bool raiseToFastest)
{
	const float length = std::fabs(distance);
	int steps = 0;
	float speed = 1.0f;
	if (length > 240.0f)
		steps = 3, speed = 2.5f;
	else if (length > 200.0f)
		steps = 2, speed = 2.0f;
	else if (length > oneStepAbove)
		steps = 1, speed = 1.5f;
	if (steps == 0)
		return;
	// While dragging, the fastest tier sets its speed outright; the others only raise it.
	m_targetSpinSpeed = raiseToFastest && steps == 3 ? speed : std::max(m_targetSpinSpeed, speed);
	m_spinChaseTime = 100.0f;
	m_targetRemainScolling = std::max(m_targetRemainScolling, steps);
}

bool SpinMenu::inRect(const TouchScreenBase::Point& p) const
{
	return p.x >= m_rect.UpperLeftCorner.X && p.x <= m_rect.LowerRightCorner.X && p.y >= m_rect.UpperLeftCorner.Y &&
	       p.y <= m_rect.LowerRightCorner.Y;
}

void SpinMenu::releaseTouch()
{
	TouchState& t = m_touchState;
	const TouchState::ETouchStatus old = t.m_touchStatus;
	t.m_touchStatus = TouchState::TOUCH_STATUS_IDLE;
	if (old != TouchState::TOUCH_STATUS_IDLE && m_enabledInertia && t.m_numKeyRecords > 0)
	{
		const float sum = t.RecordedDistance();
		if (sum < -FLING_DISTANCE || sum > FLING_DISTANCE)
		{
			t.m_touchStatus = sum < 0.0f ? TouchState::TOUCH_STATUS_SCROLLING_LEFT : TouchState::TOUCH_STATUS_SCROLLING_RIGHT;
			m_targetRemainScolling = 0;
			askSteps(sum, 0.0f, false);
			m_currentRemainScolling = std::max(m_currentRemainScolling, m_targetRemainScolling);
		}
	}
	t.ClearRecords();
}

int SpinMenu::dragTouch(const TouchScreenBase& touches)
{
	TouchState& t = m_touchState;
	const TouchScreenBase::Point* current = touches.getTouchPoint(0);
	const TouchScreenBase::Point* first = touches.getFirstTouchPoint(0);
	if (current == nullptr || first == nullptr)
		return 0;
	// Intended: wrong result: a touch began only from idle, so a new finger right after a fling measured its move from where the
	// last one lifted; it begins whenever the finger was not touching or dragging already.
	if (t.m_touchStatus != TouchState::TOUCH_STATUS_TOUCHED && t.m_touchStatus != TouchState::TOUCH_STATUS_DRAGGED)
	{
		t.m_firstTP = *first;
		t.m_previousTouchCoordX = first->x;
		t.m_previousTouchCoordY = first->y;
		t.m_touchStatus = TouchState::TOUCH_STATUS_TOUCHED;
		m_numPixThreshold = SWIPE_THRESHOLD;
	}
	if (!inRect(t.m_firstTP) || !inRect(*current))
	{
		t.m_currentSwipeDirection = tsbase::swipe::NONE;
		return 0;
	}
	const int displacement = current->x - t.m_previousTouchCoordX;
	if (displacement >= -m_numPixThreshold && displacement <= m_numPixThreshold)
	{
		t.m_currentSwipeDirection = tsbase::swipe::NONE;
		return 0;
	}
	const bool left = displacement < 0;
	t.m_currentSwipeDirection = left ? tsbase::swipe::LEFT : tsbase::swipe::RIGHT;
	t.m_previousTouchCoordX = current->x;
	t.m_previousTouchCoordY = current->y;
	t.m_touchStatus = TouchState::TOUCH_STATUS_DRAGGED;
	t.m_dragStatus = left ? TouchState::TOUCH_STATUS_SCROLLING_LEFT : TouchState::TOUCH_STATUS_SCROLLING_RIGHT;
	if (t.m_dragStatus != t.m_previousDragStatus)
	{
		// A new direction starts the count afresh.
		t.ClearRecords();
		m_currentRemainScolling = 0;
		m_targetRemainScolling = 0;
		m_currentSpinSpeed = 1.0f;
		m_targetSpinSpeed = 1.0f;
		t.Record(static_cast<float>(displacement), Application::getDT(false));
	}
	t.m_previousDragStatus = t.m_dragStatus;
	const float sum = t.RecordedDistance();
	if (m_enabledInertia && std::fabs(sum) >= MIN_DRAG_SUM)
	{
		m_spinSpeed = 1.0f;
		askSteps(sum, DRAG_DISTANCE, true);
	}
	return displacement;
}

void SpinMenu::UpdateTouchScreen()
{
	TouchState& t = m_touchState;
	const TouchScreenBase* touches = SwfMenu::touchScreen();
	t.m_collectTouchID = -1;
	t.m_currentSwipeDirection = tsbase::swipe::NONE;
	bool down = false;
	if (touches != nullptr)
	{
		const std::vector<long> ids = touches->getTouchIDList();
		down = std::find(ids.begin(), ids.end(), 0L) != ids.end();
	}
	if (!down)
		releaseTouch();
	m_targetRemainScolling = 0;
	int displacement = 0;
	if (down)
	{
		t.m_collectTouchID = 0;
		displacement = dragTouch(*touches);
	}
	m_currentRemainScolling = std::max(m_currentRemainScolling, m_targetRemainScolling);
	t.Record(static_cast<float>(displacement), Application::getDT(false));
}
