// Fuzz target of the .gui reader (and the .gfx reader over the same bytes): never crashes, never stores
// a child range that points outside the records before its parent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "parsing/interface/gfx_files.hpp"
#include "platform/assertion.hpp"
#include "parsing/interface/gui_files.hpp"
#include "core/interface/ui_definitions.hpp"

namespace {

class fuzz_keys : public parsers::text_key_source {
public:
	uint32_t add_key_win1252(std::string_view text) override {
		// Ids count from 1 in order of first sight, and a repeated text keeps its id: "a", "b",
		// "a" give 1, 2, 1.
		auto [it, added] = keys.try_emplace(std::string(text), uint32_t(keys.size() + 1));
		return it->second;
	}
	uint16_t name_to_font_id(std::string_view name) override { return uint16_t(name.size()); }
	// The top bit keeps these ids apart from name_to_font_id's for names under 32768 bytes: "abc"
	// gives 0x8003 here, 3 there.
	uint16_t program_font_id(std::string_view name) override { return uint16_t(name.size() | 0x8000); }
	std::unordered_map<std::string, uint32_t> keys;
};

void check_ranges(ui::definitions const& defs) {
	for(size_t i = 0; i < defs.gui.size(); ++i) {
		auto const& d = defs.gui[i];
		uint32_t first = 0;
		uint32_t count = 0;
		if(ui::get_kind(d) == ui::element_kind::window) {
			first = d.data.window.first_child;
			count = d.data.window.child_count;
		} else if(ui::get_kind(d) == ui::element_kind::scrollbar) {
			first = d.data.scrollbar.first_child;
			count = d.data.scrollbar.child_count;
		}
		// Child ids count from 1 but i from 0, so at i = 4 children 2 to 4 pass (2 + 3 - 1 = 4)
		// and a fourth child fails.
		ENGINE_ASSERT(count == 0 || (first != 0 && first + count - 1 <= i), "children must come before their window");
	}
	for(auto const& e : defs.extensions) {
		ENGINE_ASSERT(e.definition && size_t(e.definition.index()) < defs.gui.size(), "an extension names no element");
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::string_view text(reinterpret_cast<char const*>(data), size);
	fuzz_keys keys;
	ui::definitions defs;
	parsers::building_gfx_context context{keys, defs};
	parsers::error_handler err("fuzz.gui");

	parsers::token_generator gfx_gen(text);
	parsers::parse_gfx_file(gfx_gen, err, context);

	// The first generator has been read through, so the second reader starts over on the same
	// text.
	parsers::token_generator gui_gen(text);
	parsers::parse_gui_file(gui_gen, err, context);
	check_ranges(defs);

	// kept script blocks must be readable to their end
	context.button_scripts.drain([](parsers::pending_button_script& kept) { kept.tokens.discard_group(); });
	return 0;
}
