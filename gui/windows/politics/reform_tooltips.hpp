// What enacting an issue or reform option means, as its tooltip writes it, and an issue option's name
// that explains itself that way.
#pragma once

#include <cstdint>

#include "gui/elements/texts.hpp"

namespace ui {

// What enacting the option means for the local player: its name and description, backing, modifier,
// delay, conditions, effect, rules and the upper house's support.
void issue_option_description(sys::state& state, text::multi_column_layout& contents, dcon::issue_option_id o);
// The same for a reform option: its research price instead of backing, delay and support.
void reform_option_description(sys::state& state, text::multi_column_layout& contents, dcon::reform_option_id o);
// The research points a reform option costs: the price times the multiplier, up to the next whole
// point unless the fraction is below 0.01; 0 for a product that is no number.
int32_t reform_research_cost(float multiplier, int32_t technology_cost) noexcept;

// An issue option's name whose tooltip is its description.
class issue_option_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

} // namespace ui
