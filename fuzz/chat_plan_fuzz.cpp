// Fuzz target: the chat entry's plan for a typed text (its target and its pieces), over the fixture
// world's nations, built once.
//
// Input: the typed text.
//
// Checks: every piece is non-empty and at most chat_piece_bytes long, the pieces hold the typed
// text's bytes apart from spaces in order, none lost or added, and a typed text of whole UTF-8
// characters is cut only between characters.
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

// Whether the bytes are whole UTF-8 sequences (lead bytes with their continuation bytes).
bool whole_utf8(std::string_view text) {
	for(size_t i = 0; i < text.size();) {
		auto const lead = uint8_t(text[i]);
		size_t const length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
		if(length == 0 || i + length > text.size())
			return false;
		for(size_t k = 1; k < length; ++k)
			if((uint8_t(text[i + k]) & 0xC0) != 0x80)
				return false;
		i += length;
	}
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static std::unique_ptr<sys::state> const world = save_stream_world::build_fixture_world();
	if(!world)
		std::abort();
	std::string_view const typed(reinterpret_cast<char const*>(data), size);
	auto const plan = ui::plan_chat_message(*world, typed);
	bool const typed_whole = whole_utf8(typed);
	std::string joined;
	for(auto const& piece : plan.pieces) {
		if(piece.empty() || piece.size() > ui::chat_piece_bytes)
			std::abort();
		if(typed_whole && !whole_utf8(piece))
			std::abort();
		joined += piece;
	}
	if(without_spaces(joined) != without_spaces(typed))
		std::abort();
	if(plan.target && !world->container.nation_is_valid(plan.target))
		std::abort();
	return 0;
}
