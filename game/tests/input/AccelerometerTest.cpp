// The accelerometer over a fake joystick 0: axis readings become acceleration events while switched on, and the
// balance events switch it.
#include "input/AccelerometerSDL.h"

#include "events/EventManager.h"
#include "events/GameEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The fake joystick: its axes, and how often it was opened and closed.
Sint16 g_axes[3] = {0, 0, 0};
int g_opens = 0;
int g_closes = 0;
// The fakes never dereference this address. It only has to be non-null and recognisable when it
// comes back through g_joystick or an axis read.
SDL_Joystick* const FAKE_JOYSTICK = reinterpret_cast<SDL_Joystick*>(0x1000);

// Attempts are counted before the index is looked at, so a refused open would count too.
SDL_Joystick* openFake(int index)
{
	++g_opens;
	return index == 0 ? FAKE_JOYSTICK : nullptr;
}
void closeFake(SDL_Joystick*)
{
	++g_closes;
}
Sint16 axisOfFake(SDL_Joystick* joystick, int axis)
{
	// Fails the test if an axis is read through a null or foreign handle.
	EXPECT_EQ(joystick, FAKE_JOYSTICK);
	return g_axes[axis];
}

struct AccelerationLog : IEventReceiver
{
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		// The unchecked cast holds because the log is attached for EvAcceleration::ID alone;
		// attaching it for another event would misread that event.
		const EvAcceleration* acceleration = static_cast<const EvAcceleration*>(event);
		samples.push_back({acceleration->x, acceleration->y, acceleration->z});
		return true;
	}
	struct Sample
	{
		float x, y, z;
	};
	std::vector<Sample> samples;
};

class Accelerometer : public testing::Test
{
protected:
	void SetUp() override
	{
		// The replaced source is kept so that TearDown can put it back for tests outside this
		// fixture.
		previous = AccelerometerSDL::setJoystickSource({openFake, closeFake, axisOfFake});
		// The counters are globals and would otherwise carry over from the test before.
		g_opens = g_closes = 0;
		bus._attach(EvAcceleration::ID, &log);
	}
	void TearDown() override
	{
		// Switch off while the fakes are still installed; after the restore, the fake handle would
		// go to the previous source's close function.
		EnableAccelerator(false);
		AccelerometerSDL::setJoystickSource(previous);
	}

	void readAxes(Sint16 a0, Sint16 a1, Sint16 a2)
	{
		g_axes[0] = a0;
		g_axes[1] = a1;
		g_axes[2] = a2;
	}

	JoystickSource previous{};
	EventManager bus;
	AccelerationLog log;
	// Declared after the bus it refers to, so it is built later and destroyed earlier.
	AccelerometerSDL accelerometer{bus};
};
} // namespace

TEST_F(Accelerometer, AxisReadingsBecomeEventsWithTheSensorsSigns)
{
	// The readings are divided by 32768, with x and z negated and y keeping its sign: a0 = 16384
	// gives x = -0.5, a1 = -16384 gives y = -0.5.
	const struct
	{
		Sint16 a0, a1, a2;
		float x, y, z;
	} cases[] = {
		{16384, -16384, 0, -0.5f, -0.5f, -0.0f},
		{-32768, 0, 32767, 1.0f, 0.0f, -32767.f / 32768.f},
		{32767, 32767, -32768, -32767.f / 32768.f, 32767.f / 32768.f, 1.0f},
	};
	EnableAccelerator(true);
	for (const auto& c : cases)
	{
		readAxes(c.a0, c.a1, c.a2);
		log.samples.clear();
		accelerometer.update(16);
		ASSERT_EQ(log.samples.size(), 1u);
		EXPECT_FLOAT_EQ(log.samples[0].x, c.x);
		EXPECT_FLOAT_EQ(log.samples[0].y, c.y);
		EXPECT_FLOAT_EQ(log.samples[0].z, c.z);
		// EXPECT_FLOAT_EQ takes 0.0 and -0.0 as equal, so the negated zero of the first row needs
		// a check of its own.
		EXPECT_EQ(std::signbit(log.samples[0].z), std::signbit(c.z));
		EXPECT_FLOAT_EQ(accelerometer.getX(), c.x);
	}
}

TEST_F(Accelerometer, OneEventPerUpdateWhileOnNoneWhileOff)
{
	readAxes(1000, 2000, 3000);
	accelerometer.update(16);
	EXPECT_TRUE(log.samples.empty());
	EXPECT_EQ(accelerometer.getX(), 0.f);

	EnableAccelerator(true);
	for (int frame = 0; frame < 3; ++frame)
		accelerometer.update(16);
	EXPECT_EQ(log.samples.size(), 3u);

	EnableAccelerator(false);
	readAxes(0, 0, 0);
	accelerometer.update(16);
	EXPECT_EQ(log.samples.size(), 3u);
	// While off, update does not read the axes: x still comes from the 1000 read earlier, not from
	// the zeros just set.
	EXPECT_FLOAT_EQ(accelerometer.getX(), -1000.f / 32768.f);
}

TEST_F(Accelerometer, SwitchingOpensAndClosesTheJoystickOnlyOnAChange)
{
	EnableAccelerator(false);
	EXPECT_EQ(g_closes, 0);
	EnableAccelerator(true);
	EnableAccelerator(true);
	EXPECT_EQ(g_opens, 1);
	EXPECT_EQ(g_joystick, FAKE_JOYSTICK);
	EnableAccelerator(false);
	EnableAccelerator(false);
	EXPECT_EQ(g_closes, 1);
	EXPECT_EQ(g_joystick, nullptr);
	EXPECT_FALSE(accelerationEnabled);
}

// Constructing the event objects is enough to switch. The start event's scope ends before the
// update, which still logs a sample, so destroying it does not switch anything off.
TEST_F(Accelerometer, BalanceStartAndEndSwitchIt)
{
	{
		EvBalanceInit start(1, 2, 3);
		EXPECT_TRUE(accelerationEnabled);
	}
	accelerometer.update(16);
	EXPECT_EQ(log.samples.size(), 1u);
	EvBalanceDeinit end;
	EXPECT_FALSE(accelerationEnabled);
	EXPECT_EQ(g_closes, 1);
}

// The handle and the enabled flag are globals shared by both instances, so the inner one's
// destruction switches off the fixture's accelerometer as well.
TEST_F(Accelerometer, DestroyingItClosesTheJoystick)
{
	{
		AccelerometerSDL another(bus);
		EnableAccelerator(true);
	}
	EXPECT_EQ(g_closes, 1);
	EXPECT_FALSE(accelerationEnabled);
}

TEST_F(Accelerometer, WithoutAJoystickItReadsALevelDeviceAndSaysSo)
{
	AccelerometerSDL::setJoystickSource({[](int) -> SDL_Joystick* { return nullptr; }, closeFake, axisOfFake});
	testing::internal::CaptureStderr();
	EnableAccelerator(true);
	const std::string warning = testing::internal::GetCapturedStderr();
	EXPECT_NE(warning.find("WARNING: Accelerometer: joystick 0 cannot be opened"), std::string::npos) << warning;
	accelerometer.update(16);
	ASSERT_EQ(log.samples.size(), 1u);
	EXPECT_EQ(log.samples[0].x, 0.f);
	EnableAccelerator(false);
	// Nothing was opened, so switching off must not hand a null joystick to the close function.
	EXPECT_EQ(g_closes, 0);
}
