// Blocking network work (a name lookup, a connect) run on a detached thread of its own.
#ifndef OVRIN_DETACHED_WORK_H
#define OVRIN_DETACHED_WORK_H

#include <pthread.h>

#include <memory>

//! Runs work on a detached thread that holds its own share of the attempt, so a result that comes after the
//! caller gave up or went lands in the attempt and nowhere else. False when no thread can be had.
template <class Attempt> bool runDetached(const std::shared_ptr<Attempt>& attempt, void (*work)(Attempt&))
{
	struct Job
	{
		std::shared_ptr<Attempt> attempt;
		void (*work)(Attempt&);
	};
	auto* job = new Job{attempt, work};
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t thread;
	const int created = pthread_create(
		&thread, &attributes,
		[](void* started) -> void* {
			std::unique_ptr<Job> owned(static_cast<Job*>(started));
			owned->work(*owned->attempt);
			return nullptr;
		},
		job);
	pthread_attr_destroy(&attributes);
	if (created != 0)
		delete job;
	return created == 0;
}

#endif
