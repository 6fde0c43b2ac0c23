// Every shown action button of the registry's windows that a rule disables says why in its tooltip,
// with the mark of an unmet condition, on the fixture world and on a generated one: a player who finds
// a button off is told what is missing. An enabled button's tooltip has no unmet mark, so a disabled
// one's differs from it; one without a tooltip, or with the enabled one's text, is named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/window_world.hpp"
#include "text/lines.hpp"
#include "worldgen/worldgen.hpp"

namespace windows_disabled_buttons_test {

namespace {

std::string name_of(sys::state& s, ui::element const& e) {
	return e.base_data.name == 0 ? std::string("(unnamed)") : std::string(s.to_string_view(dcon::text_key(e.base_data.name)));
}

// The disabled buttons of the open windows whose tooltip names no unmet condition (none, or the text
// it shows enabled, which has no unmet mark), each as "window / button: its tooltip".
std::vector<std::string> silent_disabled_buttons(test_support::window_world& w) {
	auto& s = w.s();
	std::vector<std::string> out;
	for(auto const& row : ui::window_rows()) {
		auto* window = w.open(row.id);
		if(!window || !window->is_visible())
			continue;
		window->dispatch_update(s);
		test_support::for_each_shown(*window, [&](ui::element& e) {
			auto* b = dynamic_cast<ui::action_button*>(&e);
			if(!b || !b->can_act || !b->disabled)
				return;
			auto const tip = test_support::marked_tooltip(s, e);
			if(tip.find("[unmet]") == std::string::npos)
				out.push_back(std::string(row.gui_name) + " / " + name_of(s, e) + ": \"" + tip + "\"");
		});
	}
	return out;
}

using test_support::listed;

TEST(disabled_buttons, each_names_its_unmet_condition_on_both_worlds) {
	test_support::window_world fixture;
	ASSERT_TRUE(fixture);
	auto const found = silent_disabled_buttons(fixture);
	EXPECT_TRUE(found.empty()) << "fixture:" << listed(found);

	test_support::temp_dir folder;
	std::string error;
	ASSERT_TRUE(worldgen::generate(worldgen::options{7, 0.25}, folder.path(), error)) << error;
	test_support::window_world generated(folder.path());
	ASSERT_TRUE(generated);
	auto const there = silent_disabled_buttons(generated);
	EXPECT_TRUE(there.empty()) << "generated:" << listed(there);
}

bool never(sys::state&, ui::element&) {
	return false;
}
void nothing(sys::state&, ui::element&) { }
// The text the technology window's start button shows when it can start: no unmet mark.
void enabled_text(sys::state& s, ui::element&, text::multi_column_layout& contents) {
	text::add_key_name_line(s, contents, "tech_start_label");
}

// A disabled button planted in a window, with no tooltip or with the one it shows enabled, is named.
TEST(disabled_buttons, a_planted_one_without_a_reason_is_named) {
	for(ui::button_tooltip tooltip : {ui::button_tooltip(nullptr), ui::button_tooltip(enabled_text)}) {
		test_support::window_world w;
		ASSERT_TRUE(w);
		auto& s = w.s();
		auto* window = w.open(ui::window_id::technology);
		ASSERT_NE(window, nullptr);
		auto planted = std::make_unique<ui::action_button>();
		planted->action = nothing;
		planted->can_act = never;
		planted->tooltip = tooltip;
		planted->base_data.size_x = 40;
		planted->base_data.size_y = 20;
		planted->base_data.name = uint32_t(s.find_key("tech_start_label").value);
		window->add_child_to_front(std::move(planted));
		auto const found = silent_disabled_buttons(w);
		ASSERT_FALSE(found.empty());
		bool named = false;
		for(auto const& o : found)
			named = named || o.find("tech_start_label") != std::string::npos;
		EXPECT_TRUE(named) << (tooltip ? "with the enabled text" : "without a tooltip") << listed(found);
	}
}

} // namespace

} // namespace windows_disabled_buttons_test
