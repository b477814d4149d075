// The game's handle on one loaded Flash movie: the layer's process-wide set-up, player contexts, the
// movie's life (load, advance, draw, unload), characters found by dotted instance paths and changed, touch
// cursors and keys turned into focus changes and events, and glyphs preloaded into the atlases.
#ifndef SWF_MENU_RUDEZERA_H
#define SWF_MENU_RUDEZERA_H

#include "base/array.h"
#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/log_budget.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"
#include "display/character.h"
#include "display/render_handler.h"

namespace zaz
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace zaz

namespace swf
{
class as_value;
struct filter;
class player;
class player_context;
class root;
} // namespace swf

class RudezeRA
{
public:
	//! Width and height in pixels.
	struct Size
	{
		Size() = default;
		Size(int w, int h) : width(w), height(h) {}
		int width = 0;
		int height = 0;
	};

	typedef zaz::video::ITexture* (*TextureLoaderCallback)(const char* exportName, int width, int height);

	struct InitializationParameters
	{
		zaz::video::IVideoDriver* videoDriver = nullptr; // not owned
		TextureLoaderCallback textureLoaderCallback = nullptr;
		Size glyphTextureCacheSize; // the device-font atlas of a new context
		Size bitmapGlyphTextureCacheSize; // the bitmap-font atlas; none unless both sides are positive
		bool loadFontsInMemory = false;
	};

	// Collection flags of CollectCharacters and FindCharacters.
	enum
	{
		COLLECT_VISIBLE = 1, // an invisible character is skipped with its subtree
		COLLECT_ENABLED = 2, // a disabled clip is skipped with its subtree
		COLLECT_NAMED = 4 // unnamed characters are not collected (their children are visited)
	};

	//! The characters of the last lookup or collection, in pre-order; plain pointers, valid until the next.
	typedef swf::array<swf::character*> CharacterIterator;

	//! Named characters by their own instance name, each with its dotted path of named ancestors.
	class SearchIndex
	{
	public:
		enum
		{
			MAX_PATH_NAMES = 32,
			PATH_SIZE = 256
		};
		struct Entry
		{
			swf::character* character;
			char path[PATH_SIZE];
		};
		SearchIndex() = default;
		SearchIndex(const SearchIndex&) = delete;
		SearchIndex& operator=(const SearchIndex&) = delete;
		~SearchIndex() { Clear(); }
		//! Indexes every named character below start.
		void Init(RudezeRA& owner, swf::character* start);
		//! The first entry under the path's last name whose path holds the path's names in order and ends
		//! with it; null when none does.
		swf::character* Find(const char* path) const;
		void Clear();

	private:
		swf::hash<swf::rt_string, swf::array<Entry>*, swf::string_hash_functor> m_entries;
	};

	// Cursors, events and listeners.
	struct Cursor
	{
		Cursor() = default;
		float x = 0.0f; // pixels in the display bounds' space
		float y = 0.0f;
		float angle = 0.0f; // radians, given to the cursor character
		int buttonState = 0; // 0 up, 1 down
	};

	enum EventType
	{
		EVENT_GOTFOCUS = 0,
		EVENT_LOSTFOCUS = 1,
		EVENT_CLICKED = 2,
		EVENT_KEY_RELEASED = 3,
		EVENT_CURSOR_PRESSED = 4,
		EVENT_CURSOR_DRAGGED = 5,
		EVENT_CURSOR_RELEASED = 6,
		EVENT_CURSOR_RELEASED_OUTSIDE = 7,
		EVENT_CURSOR_ROLLOVER = 8,
		EVENT_CURSOR_ROLLOUT = 9
	};

	struct Event
	{
		Event(EventType type, swf::character* ch, int controllerID);
		void Consume() { consumed = true; }
		bool IsConsumed() const { return consumed; }
		const char* GetCharacterPath() const { return characterPath; }

		swf::character* ch; // not counted
		const char* characterName;
		EventType type;
		Cursor cursor; // cursor events: the position in ch's local twips
		int key = 0;
		int controllerID;
		bool consumed = false;
		char characterPath[256];
	};

	class EventListener
	{
	public:
		virtual ~EventListener() {}
		virtual void OnEvent(Event& event) = 0;
		virtual void OnFSCommand(const char* command, const char* args) = 0;
		virtual bool CanHandleEvent(Event&) { return true; }
	};

	// Input-behaviour bits.
	enum
	{
		INPUT_STICKY_FOCUS = 1,
		INPUT_HIT_FROM_ROOT = 4,
		INPUT_FOCUS_ON_PRESS = 8,
		INPUT_LOCK_WHILE_CLICKED = 16
	};

	// Key bits of UpdateInput.
	enum
	{
		KEY_UP = 1,
		KEY_DOWN = 2,
		KEY_LEFT = 4,
		KEY_RIGHT = 8,
		KEY_SELECT = 16
	};

	enum
	{
		CONTROLLER_COUNT = 4
	};

	struct Controller
	{
		Cursor lastCursor;
		swf::smart_ptr<swf::character> focus;
		swf::smart_ptr<swf::character> hover;
		swf::smart_ptr<swf::character> cursorCharacter;
		swf::smart_ptr<swf::character> clicked; // playing its "released" or "clicked" animation
		swf::smart_ptr<swf::character> dragged;
		bool enabled = true;
		void ReleaseCharacters();
	};

	// The layer.
	//! Once per process: hooks, the render handler on the driver, method tables, the default context. A
	//! second call while initialised does nothing.
	static void Initialize(InitializationParameters& parameters);
	//! Deprecated form: that driver, no texture loader, no atlases, fonts in memory.
	static void Initialize(zaz::video::IVideoDriver* videoDriver);
	static swf::player_context* CreateContext(InitializationParameters& parameters);
	static void DestroyContext(swf::player_context* context);
	static void Finalize();
	static swf::player_context* s_default_context;

	RudezeRA();
	virtual ~RudezeRA();
	RudezeRA(const RudezeRA&) = delete;
	RudezeRA& operator=(const RudezeRA&) = delete;

	// The movie.
	//! Loads the movie on a new player of the context (the default one when null). A movie that cannot
	//! be read leaves this handle unloaded: every later operation does nothing.
	virtual void Load(const char* path, swf::player_context* context);
	virtual void Unload();
	//! Advances the movie and sends EVENT_CLICKED for clicked characters whose animation stopped.
	virtual void Update(int deltaMs, bool catchUp);
	bool IsLoaded() const { return root != nullptr; }
	void Render();
	void BeginDisplay();
	void EndDisplay();
	//! Before Render: brings the filter engine's snapshots of the movie's filtered clips up to date, drawing
	//! off screen only.
	void PreRender();
	//! While on, the movie's text fields are drawn after the rest of it, over everything else.
	void SetTextBufferingEnabled(bool on);
	bool IsTextBufferingEnabled() const;
	void SetViewport(int x, int y, int width, int height);
	void SetBounds(int x, int y, int width, int height);
	void SetOrientation(swf::render_handler::orientation_mode mode);
	void SetWireFrame(bool on);
	swf::root* GetRoot() const { return root.get_ptr(); }
	swf::character* GetFlashRoot() const;
	swf::player* GetPlayer() const { return player.get_ptr(); }
	const char* GetPath() const { return path.c_str(); }
	void SetEventListener(EventListener* listener) { eventListener = listener; }
	EventListener* GetEventListener() const { return eventListener; }
	//! Hands the command to the listener, when one is set.
	void FSCommand(const char* command, const char* args);

	// Lookup.
	void CollectCharacters(swf::character* start, const char* pattern, int flags);
	CharacterIterator& FindCharacters(swf::character* start, const char* pattern, int flags);
	swf::character* Find(const char* path, swf::character* start);
	//! Under the context, then under the root's movie, then as a script target path.
	swf::character* Find(const char* path);
	void SetContext(swf::character* ch) { context = ch; }
	swf::character* GetContext() const { return context; }
	SearchIndex* GetSearchIndex();
	void TraceHierarchy(swf::character* ch, int flags, int depth);
	void DBG_TraceContextInformation(swf::character* ch);

	// Characters; each path form finds the character first and does nothing without one.
	const char* GetText(swf::character* ch);
	const char* GetText(const char* path);
	void SetText(swf::character* ch, const char* text, bool html);
	void SetText(const char* path, const char* text, bool html);
	void FormatText(swf::character* ch, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatText(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatHTML(swf::character* ch, const char* format, ...) __attribute__((format(printf, 3, 4)));
	void FormatHTML(const char* path, const char* format, ...) __attribute__((format(printf, 3, 4)));
	bool GotoFrame(swf::character* ch, const char* label, bool play);
	bool GotoFrame(const char* path, const char* label, bool play);
	void GotoFrame(swf::character* ch, int frame, bool play);
	void GotoFrame(const char* path, int frame, bool play);
	bool PlayAnim(swf::character* ch, const char* label, int unused);
	bool PlayAnim(const char* path, const char* label, int unused);
	int GetFrameCount(swf::character* ch);
	int GetFrameCount(const char* path);
	bool IsAnimOver(swf::character* ch);
	bool IsAnimOver(const char* path);
	void SetEnabled(swf::character* ch, bool enabled);
	void SetEnabled(const char* path, bool enabled);
	void SetVisible(const char* path, bool visible);
	float GetAlpha(swf::character* ch);
	void SetAlpha(const char* path, float alpha);
	//! Colours packed 0xAARRGGBB: multipliers are the bytes / 255, additions the bytes.
	void SetColorTransform(swf::character* ch, unsigned int multiply, unsigned int add);
	void SetColorTransform(const char* path, unsigned int multiply, unsigned int add);
	//! Recolours drop-shadow or glow filter index of the character's filters (colour 0xAARRGGBB).
	void SetColorFilter(swf::character* ch, int index, unsigned int colour);
	void SetColorFilter(const char* path, int index, unsigned int colour);
	//! Pixels; the scales and rotation stay.
	void SetPosition(swf::character* ch, int x, int y);
	void SetPosition(const char* path, int x, int y);
	swf::character* SetTexture(const char* path, zaz::video::ITexture* texture);
	void SetMember(const char* path, const char* member, const swf::as_value& value);
	void SetMember(const char* path, const char* member, int value);
	void SetMember(const char* path, const char* member, const char* value);
	void SetLocalVariable(const char* path, const char* variable, const swf::as_value& value);
	bool InvokeASCallback(swf::character* ch, const char* function, const swf::as_value* args, int nargs);
	bool InvokeASCallback(const char* path, const char* function, const swf::as_value* args, int nargs);
	bool RegisterDisplayCallback(swf::character* ch, swf::character::display_callback callback, void* user);
	bool RegisterDisplayCallback(const char* path, swf::character::display_callback callback, void* user);

	// Input.
	void UpdateCursor(Cursor& cursor, int controller);
	void UpdateInput(int keys, int controller);
	void SetFocus(swf::character* ch, int controller);
	void SetFocus(const char* path, int controller);
	void ResetFocus(int controller) { SetFocus(static_cast<swf::character*>(nullptr), controller); }
	swf::character* GetFocus(int controller) const;
	void SendEvent(Event& event);
	void SetInputBehavior(int bits) { inputBehavior = bits; }
	int GetInputBehavior() const { return inputBehavior; }
	void SetControllerEnabled(int controller, bool enabled);
	void SetCursor(const char* path, int controller);
	const Controller* GetController(int controller) const;
	static bool CanHandleMouseEvent(swf::character* ch);
	static bool sprite_can_handle_mouse_event_callback(swf::character* ch);
	//! The pixel point (x, y) of the movie in ch's local twips.
	static void GetLocalPosition(swf::character* ch, float x, float y, float* localX, float* localY);

	// Glyphs and font caches.
	int PreloadGlyphs(const unsigned short* codes, int count, const char* font, int size, bool bold, bool italic,
	                  const swf::filter* filter);
	int PreloadGlyphs(const char* text, const char* font, int size, bool bold, bool italic, const swf::filter* filter);
	bool PreloadGlyphs(swf::character* ch);
	static void ClearFonts(swf::player_context* context);
	static void ClearGlyphTextureCaches(swf::player_context* context);
	static void InitializeGlyphTextureCache(int width, int height);
	static void ForceTexturesToVRAM(bool draw, swf::player_context* context);

protected:
	CharacterIterator collected;
	SearchIndex searchIndex;
	swf::smart_ptr<swf::player> player;
	swf::smart_ptr<swf::root> root;
	// Weak: a host may make any clip the context, and the movie may remove it.
	swf::weak_ptr<swf::character> context;
	swf::rt_string path;
	Controller controllers[CONTROLLER_COUNT];
	int inputBehavior = 0;
	EventListener* eventListener = nullptr;

private:
	//! While it lives, the errors logged go to the handle's share of the log (its movie runs now); the
	//! share before comes back when it ends.
	class LogScope
	{
	public:
		explicit LogScope(RudezeRA& handle);
		~LogScope();
		LogScope(const LogScope&) = delete;
		LogScope& operator=(const LogScope&) = delete;

	private:
		swf::log_budget* m_outer;
	};

	//! This movie's share of the error log, bounded per frame and in all.
	swf::log_budget errorLog;

	Controller* ControllerAt(int index);
	void SendClickedWhenStopped();
	bool AskListener(Event& event);
	void SendCursorEvent(EventType type, swf::character* ch, float localX, float localY, int buttonState, int controller);
	bool MapCursor(const Cursor& cursor, float* x, float* y) const;
	void ProcessCursorOnFocus(Controller& c, int index, swf::character* hit, float x, float y, int buttonState,
	                          bool press, bool release, bool moved);
	void ClearFieldTexts();
	void FormatInto(swf::character* ch, bool html, const char* format, va_list args);
};

#endif
