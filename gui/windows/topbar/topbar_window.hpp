// The top bar: the strip across the top of the game that shows the player's nation (its name,
// scores, values and largest trades), the tabs of the national windows, the date and the speed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <array>

#include "gui/elements/buttons.hpp"
#include "gui/elements/line_graph.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/nation_values.hpp"

namespace ui {

// What the top bar's values read: a nation inside the table, and the nation an element's parents
// show (none when it is not one).
namespace topbar_lookups {
[[nodiscard]] bool valid(sys::state const& state, dcon::nation_id n) noexcept;
[[nodiscard]] dcon::nation_id shown_nation(sys::state& state, element& e);
} // namespace topbar_lookups

// ---- The speed

// Raises the speed (at most 5); while paused only the held speed rises. Lowering stops at 1 and
// never pauses.
void topbar_speed_up(sys::state& state);
void topbar_slow_down(sys::state& state);
// Resumes at the held speed, or pauses holding the current one; a host tells the others.
void topbar_toggle_pause(sys::state& state);
// The indicator's frame: the speed (0 paused), 0 while a pausing popup is open outside a client,
// held within the strip's frames.
int32_t topbar_speed_frame(sys::state const& state, int32_t frames) noexcept;

// The northern and southern season's key of a month (1 to 12).
std::string_view northern_season(uint32_t month) noexcept;
std::string_view southern_season(uint32_t month) noexcept;
bool is_leap_year(int32_t year) noexcept;

// A tab of a national window: opens it (hiding the shown one) or hides it when it is shown.
class topbar_tab_button : public checkbox {
public:
	window_id target = window_id::production;
	// A window without a row of its own yet is found by its GUI name.
	std::string_view target_name;
	std::string_view tooltip_key;

	element* target_window(sys::state& state) const noexcept;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class topbar_speed_up_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_speed_down_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Pauses and resumes; disabled for a client and while a pausing popup is open. Its tooltip is the
// date's.
class topbar_pause_button : public button {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The pause button drawn in the frame of the current speed.
class topbar_speed_indicator : public topbar_pause_button {
public:
	void render(sys::state& state, int32_t x, int32_t y) override;
};
class topbar_date_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// The background over the whole screen, shown while a tab's window is open.
class topbar_background : public image {
public:
	void render(sys::state& state, int32_t x, int32_t y) override;
};

// ---- The values

// The newest sample minus the one `days` (1 to 31) before it; 0 before that many days were seen.
float history_change(std::array<float, 32> const& ring, uint32_t stamp, uint32_t days) noexcept;

// A value text whose box also covers the icon to its left, so that the icon shows its tooltip.
class topbar_padded_text : public simple_text {
public:
	int16_t text_offset_x = 25;
	int16_t text_offset_y = 3;
	int16_t right_margin = 0;

	void on_create(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	void on_reset_text(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;

protected:
	// Moves the box left and up by the offset, widens it by `wider` and heightens it by 5.
	void pad(int16_t wider);
	// Sets the text, laid out over the width left of the offset and the margin.
	void show(sys::state& state, std::string_view new_text);
};

class topbar_nation_name_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_prestige_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_industry_score_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_military_score_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_colonial_points_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_infamy_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_diplomatic_points_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The population with its change over the last thirty days.
class topbar_population_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The treasury with yesterday's change; its tooltip the budget's nineteen estimated items.
class topbar_treasury_text : public multiline_text {
public:
	static constexpr size_t items = 19;
	std::array<float, items> values{};
	std::array<float, items> scales{};
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void fill_budget(sys::state& state, dcon::nation_id n);
};
// The treasury's daily changes over the month.
class topbar_budget_linegraph : public line_graph {
public:
	topbar_budget_linegraph() : line_graph(32) { }
	void on_update(sys::state& state) override;
};
class topbar_national_focus_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_literacy_text : public topbar_padded_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_militancy_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_consciousness_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_research_points_text : public topbar_padded_text {
public:
	void on_update(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

// Regiments, naval supply, mobilisation and leadership.
class topbar_army_text : public nation_regiments_ratio_text {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_navy_text : public nation_naval_supply_text {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_manpower_text : public nation_mobilization_size_text {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_leadership_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// A navy's share of the naval supply (0 without supply points), and the officers' share of the
// population measured against their optimum (0 without population or optimum).
float navy_supply_share(float supply, float supply_points) noexcept;
float officer_share_of_optimum(float share, float optimum) noexcept;

// ---- Alerts: frame 0 reports something, frame 1 is quiet.

class topbar_building_factories_alert : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_closed_factories_alert : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_unemployment_alert : public image {
public:
	void on_update(sys::state& state) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_election_alert : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class topbar_reforms_alert : public nation_frame_button {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_decisions_alert : public nation_frame_button {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class topbar_rebels_alert : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

class topbar_losing_gp_alert : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Frame 0 an influence action is open, 1 nothing, 2 a sphere member has active rebels; a press
// opens the diplomacy window on each open target in turn, then on none.
class topbar_influence_alert : public button {
public:
	std::vector<dcon::nation_id> visited;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Frame 0 a crisis, 1 one hotter than 0.8, 2 none.
class topbar_crisis_alert : public nation_frame_icon {
public:
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Frame 0 a colonial opportunity, 1 a rival ahead, 2 nothing; a press walks the map through the
// provinces concerned.
class topbar_colonial_alert : public nation_frame_button {
public:
	uint32_t click_index = 0;
	int32_t frame_of(sys::state& state, dcon::nation_id n) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The provinces the colonial alert walks through, in its order (0 for a region without a free
// province).
std::vector<dcon::province_id> colonial_alert_provinces(sys::state const& state, dcon::nation_id n);

// Whether a great power's relationship row lets it spend influence: not banned, and enough for
// raising the opinion (below friendly), adding to a sphere or taking out of one.
bool influence_action_open(sys::state const& state, dcon::gp_relationship_id r) noexcept;
// The targets of the nation's open influence actions, in its list's order; none unless it is a
// great power.
std::vector<dcon::nation_id> influence_targets(sys::state const& state, dcon::nation_id n);

// Unemployed factory workers of a state: the primary then the secondary worker type, states in the
// nation's order, at least one worker each.
struct unemployment_entry {
	float unemployed = 0.0f;
	float fraction = 0.0f;
	dcon::state_instance_id state;
	dcon::pop_type_id type;
};
std::vector<unemployment_entry> unemployment_entries(sys::state const& state, dcon::nation_id n);

// One of the largest imports, exports or domestic goods, filled by the window.
class topbar_commodity_icon : public image {
public:
	uint8_t position = 0;
	dcon::commodity_id commodity;
	float value = 0.0f;

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The position a "topbar_import" (export, produced) name ends with: its leading digits, 0 without
// any, the low 8 bits of a larger number.
uint8_t commodity_icon_position(std::string_view rest) noexcept;

// "At peace", or "At war" while the nation is at war.
class topbar_at_peace_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override;
};

class topbar_window : public window {
public:
	dcon::nation_id last_nation;
	std::vector<topbar_commodity_icon*> import_icons;
	std::vector<topbar_commodity_icon*> export_icons;
	std::vector<topbar_commodity_icon*> produced_icons;
	topbar_at_peace_text* at_peace_text = nullptr;
	element* enemy_flags = nullptr; // the flags of the nations at war with the player, when the bar has them
	topbar_background* background = nullptr;

	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	// Every element of the top bar shows the player's nation.
	message_result on_message(sys::state& state, typed_payload& payload) override;

	void fill_commodity_lists(sys::state& state, dcon::nation_id n);
};

owned_element make_topbar_window(sys::state& state, element_definition_id definition);

} // namespace ui
