// Every shown button of the registry's windows that a rule disables says why in its tooltip,
// with the mark of an unmet condition, on the fixture world and on a generated one: a player who finds
// a button off is told what is missing. An enabled button's tooltip has no unmet mark, so a disabled
// one's differs from it; one without a tooltip, or with the enabled one's text, is named. A button
// greyed to show a state (a list's header row) declares it and is not asked for a reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/elements/buttons.hpp"
#include "gui/framework/window_registry.hpp"
#include "tests/support/generated_window_world.hpp"
#include "tests/support/listed.hpp"
#include "tests/support/all_of.hpp"
#include "tests/support/read_tooltip.hpp"
#include "tests/support/window_world.hpp"
#include "text/lines.hpp"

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
			// A button not drawn (a conditional one not shown) takes no pointer: no one reads its tooltip.
			auto* b = dynamic_cast<ui::button*>(&e);
			if(!b || !b->disabled || b->greyed_for_state
				|| b->test_mouse(s, 1, 1, ui::mouse_probe::tooltip) == ui::message_result::unseen)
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

	test_support::generated_window_world world;
	ASSERT_TRUE(world.generated) << world.error;
	auto& generated = world.world;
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

// A disabled button planted in a window, an action button or a plain one, with no tooltip or with the
// one it shows enabled, is named; a plain one that declares its grey a state is not.
TEST(disabled_buttons, a_planted_one_without_a_reason_is_named) {
	struct planted_case {
		char const* what;
		bool action;
		ui::button_tooltip tooltip;
		bool greyed_for_state;
		bool named;
	};
	planted_case const cases[] = {
		{"action button without a tooltip", true, nullptr, false, true},
		{"action button with the enabled text", true, enabled_text, false, true},
		{"plain button without a tooltip", false, nullptr, false, true},
		{"plain button greyed for a state", false, nullptr, true, false},
	};
	for(auto const& c : cases) {
		test_support::window_world w;
		ASSERT_TRUE(w);
		auto& s = w.s();
		auto* window = w.open(ui::window_id::technology);
		ASSERT_NE(window, nullptr);
		std::unique_ptr<ui::button> planted;
		if(c.action) {
			auto b = std::make_unique<ui::action_button>();
			b->action = nothing;
			b->can_act = never;
			b->tooltip = c.tooltip;
			planted = std::move(b);
		} else {
			planted = std::make_unique<ui::button>();
			planted->disabled = true;
		}
		planted->greyed_for_state = c.greyed_for_state;
		planted->base_data.size_x = 40;
		planted->base_data.size_y = 20;
		planted->base_data.name = uint32_t(s.find_key("tech_start_label").value);
		window->add_child_to_front(std::move(planted));
		auto const found = silent_disabled_buttons(w);
		bool named = false;
		for(auto const& o : found)
			named = named || o.find("tech_start_label") != std::string::npos;
		EXPECT_EQ(named, c.named) << c.what << listed(found);
	}
}

} // namespace

} // namespace windows_disabled_buttons_test
