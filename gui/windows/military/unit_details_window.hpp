// The unit details window of one selected army or navy, and the values of its status row: speed,
// reconnaissance, engineering and the supply bar. The selection hook writes the unit; every child
// asks the window for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Sent up by the top panel's buttons.
enum class unit_panel_action : uint8_t { deselect = 0, open_reorganisation = 1 };
// Sent to a reorganisation window: carry the plan out and close, or mark every second subunit.
enum class reorganisation_action : uint8_t { commit_and_close = 0, balance = 1 };

// Where the three unit-type counters start; the offset definition spaces them.
inline constexpr int16_t unit_counter_x = 20;

template<typename T>
class unit_details_window : public window {
public:
	T unit{}; // written only by the selection hook

	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

using army_details_window = unit_details_window<dcon::army_id>;
using navy_details_window = unit_details_window<dcon::navy_id>;

// The unit the element's window shows; none when it no longer exists, so that a window still
// holding a deleted unit reads nothing of it.
dcon::army_id live_army_of(sys::state& state, element* start);
dcon::navy_id live_navy_of(sys::state& state, element* start);

template<typename T>
class unit_speed_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class army_recon_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class army_engineer_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

// The share of the unit's supplies its nation meets; its tooltip lists them good by good.
class unit_supply_status_bar : public progress_bar {
public:
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
	void on_update(sys::state& state) override;
};

// The speed shown: truncated, kept inside 0..65535 (a negative or unreadable speed shows 0).
uint16_t shown_unit_speed(float speed) noexcept;
// The largest value among the unit definitions of the army's regiments (0 without any).
enum class regiment_stat : uint8_t { reconnaissance, siege };
float army_best_stat(sys::state const& state, dcon::army_id army, regiment_stat stat) noexcept;
// The amount-weighted share of the unit's supplies met, by the spending level and the slider.
float unit_supply_share(sys::state const& state, dcon::army_id army, dcon::navy_id navy) noexcept;
// The tooltip line's key for a good met at that share (compared in double: the float 0.95 is below it).
std::string_view supply_line_key(float satisfaction) noexcept;

// The two windows, made hidden; the selection hook shows them.
owned_element make_army_status_window(sys::state& state, element_definition_id definition);
owned_element make_navy_status_window(sys::state& state, element_definition_id definition);

} // namespace ui
