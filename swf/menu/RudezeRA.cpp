// The layer's set-up and tear-down, player contexts, the host hooks it installs in the player, and the
// life of one loaded movie.
#include "menu/RudezeRA.h"

#include "avm/disasm.h"
#include "avm/event_id.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "base/rt_loadlib.h"
#include "display/sprite_instance.h"
#include "menu/filter_engine.h"
#include "player/bitmap_tags.h"
#include "player/fscommand.h"
#include "player/player.h"
#include "player/player_context.h"
#include "player/root.h"
#include "player/standard_member.h"
#include "player/standard_method_map.h"
#include "player/tag_loaders.h"
#include "render/render_handler_dazizido.h"
#include "text/bitmap_glyph_provider.h"
#include "text/default_bitmap_glyph_provider.h"
#include "text/glyph_provider.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

swf::player_context* RudezeRA::s_default_context = nullptr;

namespace
{
//! The render handler the layer made; only that one is the layer's to delete.
swf::render_handler* s_render_handler = nullptr;

swf::rt_file* file_opener(const char* path)
{
	return new swf::rt_file(path, "rb");
}

void fs_callback(swf::character*, const char*, const char*) {}

//! The movie's player leads back to the handle that loaded it; a player that is gone has no one to tell.
void fscommand_callback_handler(swf::character* movie, const char* command, const char* args)
{
	swf::player* owner = movie != nullptr ? movie->get_player() : nullptr;
	RudezeRA* handle = owner != nullptr ? static_cast<RudezeRA*>(owner->get_host_object()) : nullptr;
	if (handle != nullptr)
		handle->FSCommand(command, args);
}

void write_error(const char* text)
{
	std::fputs(text, stderr);
	std::fflush(stderr);
}

//! The share of the log of errors met outside any movie's run (set-up, loading fonts).
swf::log_budget& layerLog()
{
	static swf::log_budget s_log(write_error, true);
	return s_log;
}

//! The share of the handle whose movie runs now (RudezeRA::LogScope), else the layer's.
swf::log_budget* s_currentLog = nullptr;

//! Put in with parse logging on. Errors reach standard error whatever the parse logging says later, each text
//! once per movie, and standard output with it; other lines only standard output, and only while it is on.
void log_callback(bool is_error, const char* text)
{
	if (text == nullptr)
		return;
	const bool verbose = swf::get_verbose_parse();
	if (verbose)
	{
		std::fputs(text, stdout);
		std::fflush(stdout);
	}
	// Intended: unsafe input: an error met at every frame is said once, and a movie's errors are bounded per frame and in
	// all with a count of the rest: a movie making up new texts wrote 87 MB in 40 s.
	if (is_error)
		(s_currentLog != nullptr ? *s_currentLog : layerLog()).error(text);
}
} // namespace

// ---- the layer

void RudezeRA::Initialize(InitializationParameters& parameters)
{
	if (s_default_context != nullptr)
		return;
	swf::register_file_opener_callback(file_opener);
	swf::register_fscommand_callback(fs_callback);
	// With parse logging off the player logs nothing, errors included.
	if (swf::get_verbose_parse())
		swf::register_log_callback(log_callback);
	// Replaces the hook above: FS commands always go to the handle's listener.
	swf::register_fscommand_callback(fscommand_callback_handler);
	swf::sprite_instance::set_mouse_event_rule(sprite_can_handle_mouse_event_callback);

	s_render_handler = swf::create_render_handler_dazizido(parameters.videoDriver);
	swf::set_render_handler(s_render_handler);
	if (s_render_handler != nullptr)
	{
		s_render_handler->open();
		s_render_handler->set_antialiased(true);
	}
	if (parameters.textureLoaderCallback != nullptr)
		swf::register_texture_loader_callback(parameters.textureLoaderCallback);
	swf::standard_method_map_init();
	s_default_context = CreateContext(parameters);
}

void RudezeRA::Initialize(zaz::video::IVideoDriver* videoDriver)
{
	swf::log_msg("RudezeRA::Initialize(swf::video_driver* videoDriver) deprecated. Use "
	             "RudezeRA::Initialize(InitializationParameters& parameters) instead.\n");
	InitializationParameters parameters;
	parameters.videoDriver = videoDriver;
	parameters.loadFontsInMemory = true;
	Initialize(parameters);
}

swf::player_context* RudezeRA::CreateContext(InitializationParameters& parameters)
{
	swf::player_context* created = new swf::player_context();
	created->add_ref();
	created->set_glyph_provider(new swf::glyph_provider(parameters.glyphTextureCacheSize.width,
	                                                    parameters.glyphTextureCacheSize.height,
	                                                    parameters.loadFontsInMemory));
	const Size& bitmaps = parameters.bitmapGlyphTextureCacheSize;
	const bool hasAtlas = bitmaps.width > 0 && bitmaps.height > 0;
	created->set_bitmap_glyph_provider(new swf::default_bitmap_glyph_provider(
		hasAtlas ? bitmaps.width : 0, hasAtlas ? bitmaps.height : 0, parameters.loadFontsInMemory));
	return created;
}

void RudezeRA::DestroyContext(swf::player_context* context)
{
	if (context != nullptr)
		context->drop_ref();
}

void RudezeRA::Finalize()
{
	// Intended: crash: handles still holding a movie let it go before the renderer goes, as one destroyed later freed its textures through a deleted renderer.
	// Handles still holding a movie of the layer let it go first: its glyph textures and bitmaps belong to
	// the renderer and the driver that go away now, and a handle destroyed later would free them after those.
	if (s_default_context != nullptr)
	{
		std::vector<RudezeRA*> handles;
		const swf::array<swf::player*>& players = s_default_context->get_players();
		for (int i = 0; i < players.size(); ++i)
			if (RudezeRA* handle = static_cast<RudezeRA*>(players[i]->get_host_object()))
				handles.push_back(handle);
		for (RudezeRA* handle : handles)
			handle->Unload();
	}
	DestroyContext(s_default_context);
	s_default_context = nullptr;
	if (s_render_handler != nullptr)
	{
		if (swf::get_render_handler() == s_render_handler)
			swf::set_render_handler(nullptr);
		delete s_render_handler;
		s_render_handler = nullptr;
	}
	swf::sprite_instance::set_mouse_event_rule(nullptr);
	swf::clears_tag_loaders();
	swf::clear_shared_libs();
	swf::clear_standard_fnames();
	swf::clear_standard_method_map();
	swf::clear_standard_property_map();
	swf::clear_disasm();
}

// ---- one movie

RudezeRA::RudezeRA() : errorLog(write_error, true) {}

RudezeRA::LogScope::LogScope(RudezeRA& handle) : m_outer(s_currentLog)
{
	s_currentLog = &handle.errorLog;
}

RudezeRA::LogScope::~LogScope()
{
	s_currentLog = m_outer;
}

RudezeRA::~RudezeRA()
{
	RudezeRA::Unload();
	// A handle deleted while its movie runs (a listener closing its menu) leaves errors to the layer's log.
	if (s_currentLog == &errorLog)
		s_currentLog = nullptr;
	searchIndex.Clear();
}

void RudezeRA::Load(const char* moviePath, swf::player_context* playerContext)
{
	if (moviePath == nullptr)
		return;
	if (playerContext == nullptr)
		playerContext = s_default_context;
	path = moviePath;
	errorLog.finish(); // of the movie before
	errorLog.start(moviePath);
	LogScope scope(*this);
	if (player != nullptr)
		player->set_host_object(nullptr); // it may outlive this handle in its holders
	player = new swf::player(playerContext);
	player->set_host_object(this);

	const char* separator = nullptr;
	for (const char* p = moviePath; *p != 0; ++p)
		if (*p == '/' || *p == '\\')
			separator = p;
	if (separator != nullptr)
		player->set_workdir(std::string(moviePath, size_t(separator - moviePath + 1)).c_str());

	root = player->load_file(moviePath);
	// A movie that cannot be opened leaves no root: the handle stays unloaded and every operation idles. A
	// file that opens but holds no movie plays as an empty movie.
	if (root == nullptr || root->get_root_movie() == nullptr)
	{
		swf::log_error("RudezeRA: cannot load '%s'\n", moviePath);
		root = nullptr;
		context = nullptr;
		return;
	}
	context = root->get_root_movie();
}

void RudezeRA::Update(int deltaMs, bool catchUp)
{
	// The player's current root: a script may have loaded another movie in place of the first.
	swf::root* current = player != nullptr && root != nullptr ? player->get_root() : nullptr;
	if (current == nullptr)
		return;
	{
		LogScope scope(*this);
		current->advance(float(deltaMs) * 0.001f, catchUp);
		SendClickedWhenStopped();
	}
	errorLog.end_frame();
	layerLog().end_frame();
}

void RudezeRA::SendClickedWhenStopped()
{
	for (int i = 0; i < CONTROLLER_COUNT; ++i)
	{
		swf::smart_ptr<swf::character> clicked = controllers[i].clicked;
		if (clicked == nullptr || clicked->get_play_state() != swf::character::STOP)
			continue;
		Event event(EVENT_CLICKED, clicked.get_ptr(), i);
		SendEvent(event);
		controllers[i].clicked = nullptr;
	}
}

void RudezeRA::Controller::ReleaseCharacters()
{
	focus = nullptr;
	hover = nullptr;
	cursorCharacter = nullptr;
	clicked = nullptr;
	dragged = nullptr;
}

void RudezeRA::Unload()
{
	if (swf::render_handler* handler = swf::get_render_handler())
		handler->reset();
	root = nullptr;
	if (player != nullptr)
		player->set_host_object(nullptr);
	player = nullptr;
	context = nullptr;
	for (Controller& c : controllers)
		c.ReleaseCharacters();
	errorLog.finish();
}

void RudezeRA::Render()
{
	LogScope scope(*this);
	if (root != nullptr)
		root->display();
}

void RudezeRA::BeginDisplay()
{
	if (root != nullptr)
		root->begin_display();
}

void RudezeRA::EndDisplay()
{
	if (root != nullptr)
		root->end_display();
}

void RudezeRA::PreRender()
{
	swf::root* current = player != nullptr && root != nullptr ? player->get_root() : nullptr;
	if (swf::filter_engine::s_instance != nullptr && current != nullptr)
		swf::filter_engine::s_instance->run(current);
}

void RudezeRA::SetTextBufferingEnabled(bool on)
{
	// The player's current root: a script may have loaded another movie in place of the first.
	if (swf::root* current = player != nullptr && root != nullptr ? player->get_root() : nullptr)
		current->set_text_buffering(on);
}

bool RudezeRA::IsTextBufferingEnabled() const
{
	swf::root* current = player != nullptr && root != nullptr ? player->get_root() : nullptr;
	return current != nullptr && current->get_text_buffering();
}

void RudezeRA::SetViewport(int x, int y, int width, int height)
{
	if (root != nullptr)
		root->set_display_viewport(x, y, width, height);
}

void RudezeRA::SetBounds(int x, int y, int width, int height)
{
	if (root != nullptr)
		root->set_display_bounds(x, y, width, height);
}

void RudezeRA::SetOrientation(swf::render_handler::orientation_mode mode)
{
	if (swf::render_handler* handler = swf::get_render_handler())
		handler->set_orientation(mode);
}

void RudezeRA::SetWireFrame(bool on)
{
	if (swf::render_handler* handler = swf::get_render_handler())
		handler->set_wire_frame(on);
}

swf::character* RudezeRA::GetFlashRoot() const
{
	return root != nullptr ? root->get_root_movie() : nullptr;
}

void RudezeRA::FSCommand(const char* command, const char* args)
{
	if (eventListener != nullptr)
		eventListener->OnFSCommand(command, args);
}
