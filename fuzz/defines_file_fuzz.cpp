// Fuzz target: a defines file's text, read into a state made once and reset between inputs.
#include <cstddef>
#include "core/make_state.hpp"
#include <cstdint>
#include <string_view>

#include "core/state.hpp"
#include "parsing/definitions/defines_file.hpp"
#include "platform/assertion.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static auto state = sys::make_state();
	state->defines = sys::defines{};
	parsers::error_handler err("defines.lua");
	parsers::load_defines(*state, std::string_view(reinterpret_cast<char const*>(data), size), err);
	// Unknown keys are the only errors of this reader besides the date reports; nothing is fatal.
	ENGINE_ASSERT(!err.fatal, "a defines file never makes a build fatal");
	return 0;
}
