// ISleepable: something told when the program goes to sleep and wakes up.
#ifndef GAME_CORE_I_SLEEPABLE_H
#define GAME_CORE_I_SLEEPABLE_H

class ISleepable
{
public:
	virtual ~ISleepable() = default;
	virtual void sleep() = 0;
	virtual void wakeup() = 0;
};

#endif
