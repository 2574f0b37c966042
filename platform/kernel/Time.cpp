// Clocks of the kernel kit.

#include "OS.h"

#include <ctime>

bigtime_t system_time()
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	// Casting before multiplying scales the seconds in the wide type. Nanoseconds are cut, not
	// rounded: 1999 ns adds 1 microsecond.
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bigtime_t real_time_clock_usecs()
{
	struct timespec now;
	clock_gettime(CLOCK_REALTIME, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

uint32 real_time_clock()
{
	return uint32(real_time_clock_usecs() / 1000000);
}
