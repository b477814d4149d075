// Engine events entering the game: registered receivers, key and mouse events raised on the bus.
#include "core/ApplicationFixture.h"
#include "events/GameEvents.h"
#include "events/IEventReceiver.h"

#include "SEvent.h"

#include <vector>

namespace
{
class EventCatcher : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		if (auto* key = dynamic_cast<const EvKeyboard*>(event))
			keys.push_back(*key);
		if (auto* button = dynamic_cast<const EvMouseButton*>(event))
			buttons.push_back(*button);
		if (auto* wheel = dynamic_cast<const EvMouseWheel*>(event))
			wheels.push_back(wheel->delta);
		return true;
	}
	std::vector<EvKeyboard> keys;
	std::vector<EvMouseButton> buttons;
	std::vector<int> wheels;
};

class EngineReceiver : public zaz::IEventReceiver
{
public:
	explicit EngineReceiver(bool consumes) : m_consumes(consumes) {}
	bool OnEvent(const zaz::SEvent&) override
	{
		++calls;
		return m_consumes;
	}
	int calls = 0;

private:
	bool m_consumes;
};

class EngineEventEntryTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		m_bus.attach(EvKeyboard::ID, &catcher);
		m_bus.attach(EvMouseButton::ID, &catcher);
		m_bus.attach(EvMouseWheel::ID, &catcher);
	}

	static zaz::SEvent mouse(zaz::EMOUSE_INPUT_EVENT kind, int x = 0, int y = 0, float wheel = 0)
	{
		zaz::SEvent event{};
		event.EventType = zaz::EET_MOUSE_INPUT_EVENT;
		event.MouseInput.Event = kind;
		event.MouseInput.X = x;
		event.MouseInput.Y = y;
		event.MouseInput.Wheel = wheel;
		return event;
	}

	static zaz::SEvent key(wchar_t chr, bool pressed)
	{
		zaz::SEvent event{};
		event.EventType = zaz::EET_KEY_INPUT_EVENT;
		event.KeyInput.Char = chr;
		event.KeyInput.Key = zaz::KEY_KEY_A;
		event.KeyInput.PressedDown = pressed;
		return event;
	}

	EventCatcher catcher;
};

TEST_F(EngineEventEntryTest, MiddleButtonPressIsRaisedAndConsumed)
{
	EXPECT_TRUE(app.OnEvent(mouse(zaz::EMIE_MMOUSE_PRESSED_DOWN, 10, 20)));
	ASSERT_EQ(1u, catcher.buttons.size());
	EXPECT_EQ(EvMouseButton::MIDDLE, catcher.buttons[0].id);
	EXPECT_TRUE(catcher.buttons[0].pressed);
	EXPECT_EQ(10, catcher.buttons[0].x);
	EXPECT_EQ(20, catcher.buttons[0].y);
	EXPECT_TRUE(app.OnEvent(mouse(zaz::EMIE_MMOUSE_LEFT_UP, 10, 20)));
	EXPECT_FALSE(catcher.buttons[1].pressed);
}

TEST_F(EngineEventEntryTest, EveryMouseEventIsConsumedWheelRaisesItsDelta)
{
	EXPECT_TRUE(app.OnEvent(mouse(zaz::EMIE_LMOUSE_PRESSED_DOWN)));
	EXPECT_TRUE(catcher.buttons.empty());
	EXPECT_TRUE(app.OnEvent(mouse(zaz::EMIE_MOUSE_WHEEL, 0, 0, -2.0f)));
	EXPECT_EQ(std::vector<int>{-2}, catcher.wheels);
}

TEST_F(EngineEventEntryTest, EveryReceiverSeesTheEventEvenAfterOneConsumedIt)
{
	EngineReceiver first(true), second(false);
	app.RegisterForDazizidoEvents(&first);
	app.RegisterForDazizidoEvents(&second);
	zaz::SEvent user{};
	user.EventType = zaz::EET_USER_EVENT;
	EXPECT_TRUE(app.OnEvent(user));
	EXPECT_EQ(1, first.calls);
	EXPECT_EQ(1, second.calls);
	app.UnRegisterForDazizidoEvents(&first);
	EXPECT_FALSE(app.OnEvent(user));
}

TEST_F(EngineEventEntryTest, KeyEventCarriesThePreviousStateOfItsKey)
{
	EXPECT_TRUE(app.OnEvent(key(L'a', true)));
	EXPECT_TRUE(app.OnEvent(key(L'a', true)));
	EXPECT_TRUE(app.OnEvent(key(L'a', false)));
	ASSERT_EQ(3u, catcher.keys.size());
	EXPECT_FALSE(catcher.keys[0].wasPressed);
	EXPECT_TRUE(catcher.keys[1].wasPressed);
	EXPECT_TRUE(catcher.keys[2].wasPressed);
	EXPECT_FALSE(m_keys.m_isKeyPressed[L'a']);
}

TEST_F(EngineEventEntryTest, KeyBeyondTheRegisterIsRaisedButNotRecorded)
{
	EXPECT_TRUE(app.OnEvent(key(static_cast<wchar_t>(0x263A), true)));
	EXPECT_TRUE(app.OnEvent(key(static_cast<wchar_t>(255), true)));
	ASSERT_EQ(2u, catcher.keys.size());
	EXPECT_FALSE(catcher.keys[1].wasPressed);
	for (bool pressed : m_keys.m_isKeyPressed)
		EXPECT_FALSE(pressed);
}

class Layered : public IDrawable
{
public:
	explicit Layered(int layer) : m_layer(layer) {}
	void draw() const override {}
	int getDrawingLayer() const override { return m_layer; }

private:
	int m_layer;
};

TEST_F(EngineEventEntryTest, RegistrationListsIgnoreNullAndUnregisterEveryCopy)
{
	app.RegisterForUpdate(nullptr);
	app.RegisterForDrawingInScene(nullptr);
	app.RegisterForDrawingOnHUD(nullptr);
	app.RegisterForDazizidoEvents(nullptr);
	EXPECT_TRUE(app.m_updatableList.empty());
	EXPECT_TRUE(app.m_drawableSceneList.empty());
	EXPECT_TRUE(app.m_drawableHUDList.empty());
	EXPECT_TRUE(app.m_eventReceivers.empty());

	Layered a(5), b(1), c(5);
	app.RegisterForDrawingOnHUD(&a);
	app.RegisterForDrawingOnHUD(&b);
	app.RegisterForDrawingOnHUD(&c);
	EXPECT_EQ((std::vector<IDrawable*>{&b, &a, &c}), app.m_drawableHUDList);
	app.RegisterForDrawingInScene(&a);
	app.RegisterForDrawingInScene(&a);
	app.UnRegisterForDrawingInScene(&a);
	EXPECT_TRUE(app.m_drawableSceneList.empty());
}
} // namespace
