// The chat lines a machine keeps, as the tests read them.
#pragma once
#include <string>
#include <vector>

#include "core/state.hpp"
#include "gui/templates/listbox.hpp"

namespace test_support {

// The bodies of the chat lines the machine keeps, oldest first.
inline std::vector<std::string> chat_bodies(sys::state& s) {
	std::vector<ui::chat_message> ring;
	ui::fill_chat_items(s, ring, ui::chat_ring_size);
	std::vector<std::string> out;
	for(auto const& m : ring)
		out.push_back(m.body);
	return out;
}

} // namespace test_support
