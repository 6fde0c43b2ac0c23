// The program's entry point: the crash handler, the answers to --help and --version, the game
// folder, then the start-up and the run.
#include "engine/default_world.hpp"
#include "engine/program_information.hpp"
#include "engine/startup.hpp"
#include "platform/crash_handler.hpp"
#include "platform/termination.hpp"

int main(int argc, char** argv) {
	sys::set_up_crash_handling();
	sys::install_termination_handler();
	// "--help" and "--version" are answered before any game folder is read.
	if(int const answered = engine::answer_information_request(argc, argv); answered >= 0)
		return answered;
	// The engine is started with the game folder as its working folder; without game data there,
	// it plays the generated world.
	if(!engine::enter_game_folder())
		return 1;
	return engine::run(argc, argv);
}
