// The device's input chain (application receiver, GUI environment, scene manager) and the replaceable factory
// that makes the GUI environment and the scene manager.
#include "CGUIEnvironment.h"
#include "CSceneManager.h"
#include "CZazFactory.h"
#include "DeviceTestSupport.h"
#include "IGUIEnvironment.h"
#include "ISceneManager.h"

#include <gtest/gtest.h>

#include <string>

namespace zaz
{
namespace
{
// Who saw an event, in the order they saw it: 'r' receiver, 'g' GUI environment, 's' own scene manager,
// 'i' input-receiving scene manager.
std::string Seen;

// Notes the offer before answering, so Seen shows who was asked and `consumes` alone decides
// whether the event goes further.
struct ScriptedReceiver : IEventReceiver
{
	bool OnEvent(const SEvent&) override
	{
		Seen += 'r';
		return consumes;
	}
	bool consumes = false;
};

// Stands on null file system, driver and operator, which is enough because the tests use only the
// two overridden methods. The receiver it is handed is stored as a plain pointer and not owned.
struct FakeGUIEnvironment : gui::CGUIEnvironment
{
	FakeGUIEnvironment() : gui::CGUIEnvironment(nullptr, nullptr, nullptr) {}
	bool postEventFromUser(const SEvent&) override
	{
		Seen += 'g';
		return consumes;
	}
	void setUserEventReceiver(IEventReceiver* receiver) override { userReceiver = receiver; }
	bool consumes = false;
	IEventReceiver* userReceiver = nullptr;
};

// The letter tells two managers apart in Seen: the factory makes 's', a test makes 'i' itself.
struct FakeSceneManager : scene::CSceneManager
{
	explicit FakeSceneManager(char name) : scene::CSceneManager(nullptr, nullptr, nullptr), name(name) {}
	bool postEventFromUser(const SEvent&) override
	{
		Seen += name;
		return consumes;
	}
	char name;
	bool consumes = false;
};

// Makes fakes while `makeParts` is set (during the chain's tests); the default parts otherwise.
class FakePartsFactory : public CZazFactory
{
public:
	gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem*, video::IVideoDriver*, IOSOperator*) override
	{
		return makeParts ? new FakeGUIEnvironment() : nullptr;
	}
	scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem*, gui::ICursorControl*,
	                                         gui::IGUIEnvironment*) override
	{
		// Noted even when null is returned, so the value belongs to the latest device made, not to
		// a particular one.
		sceneManagerDriver = driver;
		return makeParts ? new FakeSceneManager('s') : nullptr;
	}
	bool makeParts = false;
	video::IVideoDriver* sceneManagerDriver = nullptr;
};

// Registered on first use, so that the tests before it see the default factory.
FakePartsFactory& fakePartsFactory()
{
	// Construction is what registers the factory, so the first call has to come before the device
	// is created. Being static, it stays alive for later devices.
	static FakePartsFactory factory;
	return factory;
}

class InputChain : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Seen is shared by all tests and would still hold the letters of the previous one.
		Seen.clear();
		fakePartsFactory().makeParts = true;
		device = test::createNullDevice(&receiver);
		ASSERT_NE(device, nullptr);
		// The unchecked casts hold only because the flag was raised before the device was made, so
		// that both parts came from FakePartsFactory.
		gui = static_cast<FakeGUIEnvironment*>(device->getGUIEnvironment());
		scene = static_cast<FakeSceneManager*>(device->getSceneManager());
		ASSERT_NE(gui, nullptr);
		ASSERT_NE(scene, nullptr);
	}
	void TearDown() override
	{
		fakePartsFactory().makeParts = false;
		// TearDown also runs after a failed assertion in SetUp, when there may be no device.
		if (device)
			device->drop();
	}

	static bool post(DazizidoDevice* device)
	{
		SEvent event{};
		event.EventType = EET_MOUSE_INPUT_EVENT;
		return device->postEventFromUser(event);
	}

	// Has to outlive the device, which is given its address; TearDown drops the device before the
	// fixture's members are destroyed.
	ScriptedReceiver receiver;
	DazizidoDevice* device = nullptr;
	FakeGUIEnvironment* gui = nullptr;
	FakeSceneManager* scene = nullptr;
};
} // namespace

TEST_F(InputChain, FirstConsumerEndsTheChain)
{
	// Each row moves the consumer one link down. In the second row the scene manager would consume
	// too, but "rg" shows that it is not asked once the GUI environment has answered true.
	const struct
	{
		bool receiverConsumes, guiConsumes, sceneConsumes;
		const char* seen;
		bool result;
	} cases[] = {
		{true, true, true, "r", true},
		{false, true, true, "rg", true},
		{false, false, true, "rgs", true},
		{false, false, false, "rgs", false},
	};
	for (const auto& c : cases)
	{
		receiver.consumes = c.receiverConsumes;
		gui->consumes = c.guiConsumes;
		scene->consumes = c.sceneConsumes;
		Seen.clear();
		EXPECT_EQ(post(device), c.result) << c.seen;
		EXPECT_EQ(Seen, c.seen);
	}
}

TEST_F(InputChain, InputReceivingSceneManagerReplacesTheOwnOneUntilCleared)
{
	// The count starts at 1 for the test's own reference. Setting the manager adds the device's,
	// giving 2, and clearing it returns to 1, so the final drop() frees the object.
	FakeSceneManager* other = new FakeSceneManager('i');
	device->setInputReceivingSceneManager(other);
	EXPECT_EQ(other->getReferenceCount(), 2);
	post(device);
	EXPECT_EQ(Seen, "rgi");

	Seen.clear();
	device->setInputReceivingSceneManager(nullptr);
	EXPECT_EQ(other->getReferenceCount(), 1);
	post(device);
	EXPECT_EQ(Seen, "rgs");
	other->drop();
}

TEST_F(InputChain, ReceiverChangesReachTheGUIEnvironment)
{
	// The receiver passed at creation has already been handed on to the GUI environment, without a
	// call to setEventReceiver().
	EXPECT_EQ(gui->userReceiver, &receiver);
	ScriptedReceiver another;
	device->setEventReceiver(&another);
	EXPECT_EQ(gui->userReceiver, &another);
	EXPECT_EQ(device->getEventReceiver(), &another);
	// With no receiver the chain starts at the GUI environment, hence "gs" without an 'r'.
	device->setEventReceiver(nullptr);
	post(device);
	EXPECT_EQ(Seen, "gs");
}

TEST_F(InputChain, TouchesFromThePlatformTakeTheChain)
{
	// Events left in SDL's queue would add letters to Seen; one touch must give exactly one pass,
	// "rgs".
	test::drainSDLEvents();
	test::pushTouch(SDL_MOUSEBUTTONDOWN, 0, 1, 1);
	EXPECT_TRUE(device->run());
	EXPECT_EQ(Seen, "rgs");
}

TEST_F(InputChain, SceneManagerIsMadeOverTheDriver)
{
	EXPECT_EQ(fakePartsFactory().sceneManagerDriver, device->getVideoDriver());
}

TEST_F(InputChain, WithoutGUIAndSceneOnlyTheReceiverIsAsked)
{
	// The flag is down only while the second device is made. That device shares the fixture's
	// receiver, but the event is posted to it alone, so the fixture's fakes add no letters.
	fakePartsFactory().makeParts = false;
	DazizidoDevice* bare = test::createNullDevice(&receiver);
	fakePartsFactory().makeParts = true;
	ASSERT_NE(bare, nullptr);
	Seen.clear();
	EXPECT_FALSE(post(bare));
	EXPECT_EQ(Seen, "r");
	bare->drop();
}

// The factories are static because the last one stays registered after the test ends. From then on
// FakePartsFactory is no longer the registered one, so the InputChain tests depend on running
// before this one.
TEST(EngineFactory, TheLatestConstructedFactoryIsTheRegisteredOne)
{
	CZazFactory* before = CZazFactory::getInstance();
	ASSERT_NE(before, nullptr);
	static CZazFactory first;
	EXPECT_EQ(CZazFactory::getInstance(), &first);
	static CZazFactory second;
	EXPECT_EQ(CZazFactory::getInstance(), &second);
}
} // namespace zaz
