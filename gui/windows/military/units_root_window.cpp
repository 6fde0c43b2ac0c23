// The units root as the interface makes it: the unit icons' root, which also takes the game's
// events, battle reports, expired event windows and replacement to the windows that have no row.
#include <memory>

#include "core/state.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/military/combat_end_popup.hpp"
#include "gui/windows/military/unit_map_icons.hpp"

namespace ui {

namespace {

class units_root_window : public unit_icons_root {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(auto* arrived = payload.get<event_arrived>()) {
			arrived->opened = open_pending_event_windows(state, *arrived->event);
			return message_result::consumed;
		}
		if(payload.holds<battle_reports_waiting>()) {
			show_battle_reports(state);
			return message_result::consumed;
		}
		if(payload.holds<expired_event_windows_due>()) {
			close_queued_event_windows(state);
			return message_result::consumed;
		}
		if(payload.holds<game_replaced_answered>()) {
			close_combat_end_popups(state);
			return message_result::consumed;
		}
		return unit_icons_root::on_message(state, payload);
	}
};

} // namespace

owned_element make_units_root(sys::state&, element_definition_id) {
	return std::make_unique<units_root_window>();
}

} // namespace ui
