// Elements of a nation's government, politics and research: the technology school, the research
// progress bar, ideology colours, the upper house's shares and the upper house and voter pie charts.
// The tooltips of the politics value texts (ruling party, government, reforms, national value) are
// written here too.
#pragma once

#include <string>

#include "gui/elements/buttons.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/elements/texts.hpp"
#include "gui/templates/piechart.hpp"

namespace ui {

// The name of the nation's technology school, or the traditional academic one without a school.
class tech_school_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// The share of the current technology's cost already researched.
class tech_research_icon : public progress_bar {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// How far the nation is with its current technology; 0 without one.
float research_progress(sys::state const& state, dcon::nation_id n);

// Tinted with the colour of the ruling party's ideology, or of the ideology the parents answer.
// The swatch of the ruling party's ideology: drawn only while the nation has a ruling party, so that a
// nation without one shows neither a blank box nor the colour of a party it lost.
class ruling_ideology_icon : public tinted_image {
public:
	bool has_party = false;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
};
class ideology_icon : public tinted_image {
public:
	void on_update(sys::state& state) override;
};

// The upper house's share of the ideology the parents answer, in percent.
class upper_house_share_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

class upper_house_piechart : public piechart<dcon::ideology_id> {
public:
	void on_update(sys::state& state) override;
};
// Each ideology's share of the votes of the nation's pops.
class voter_ideology_piechart : public piechart<dcon::ideology_id> {
public:
	void on_update(sys::state& state) override;
};

// The tooltip of a national value or a technology school: the modifier's name, its description as
// it reads for the local player's nation, and its values. Nothing for no modifier.
void national_modifier_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::modifier_id m);

} // namespace ui
