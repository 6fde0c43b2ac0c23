// Termination signals: the first is noted and the program goes on to end in order; the second ends it.
#include "platform/termination.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace termination_test {

namespace {

TEST(termination_death_test, the_first_signal_is_noted_and_the_second_ends_the_program) {
	for(int const signal_number : { SIGTERM, SIGINT }) {
		EXPECT_EXIT(
			{
				sys::install_termination_handler();
				if(sys::termination_requested())
					std::_Exit(3);
				std::raise(signal_number);
				if(!sys::termination_requested())
					std::_Exit(4);
				std::fputs("went on after the first signal\n", stderr);
				std::raise(signal_number);
				std::_Exit(5); // not reached: the second signal ends the process
			},
			testing::KilledBySignal(signal_number), "went on after the first signal")
			<< signal_number;
	}
}

} // namespace

} // namespace termination_test
