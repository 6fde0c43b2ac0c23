// Fuzz target: the chat entry's plan for a typed text (its target and its pieces), over the fixture
// world's nations, built once.
//
// Input: the typed text.
//
// Checks: every piece is non-empty and at most chat_piece_bytes long, and the pieces hold the typed
// text's bytes apart from spaces in order, none lost or added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/save_stream_world.hpp"
#include "gui/windows/frontend/multiplayer_window.hpp"

namespace {

bool is_space(char c) {
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes of the text without the spaces between pieces and at its ends.
std::string without_spaces(std::string_view text) {
	std::string out;
	for(char c : text)
		if(!is_space(c))
			out.push_back(c);
	return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static std::unique_ptr<sys::state> const world = save_stream_world::build_fixture_world();
	if(!world)
		std::abort();
	std::string_view const typed(reinterpret_cast<char const*>(data), size);
	auto const plan = ui::plan_chat_message(*world, typed);
	std::string joined;
	for(auto const& piece : plan.pieces) {
		if(piece.empty() || piece.size() > ui::chat_piece_bytes)
			std::abort();
		joined += piece;
	}
	if(without_spaces(joined) != without_spaces(typed))
		std::abort();
	if(plan.target && !world->container.nation_is_valid(plan.target))
		std::abort();
	return 0;
}
