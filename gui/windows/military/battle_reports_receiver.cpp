// The battle reports' receiver: a hidden element of the in-game root that opens an end-of-battle
// popup for each waiting report and closes the popups of a game that was replaced.
#include <memory>

#include "core/state.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/military/combat_end_popup.hpp"

namespace ui {

namespace {

class battle_reports_receiver : public element {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(payload.holds<battle_reports_waiting>()) {
			show_battle_reports(state);
			return message_result::consumed;
		}
		if(payload.holds<game_replaced_answered>()) {
			close_combat_end_popups(state);
			return message_result::consumed;
		}
		return message_result::unseen;
	}
};

} // namespace

owned_element make_battle_reports_receiver(sys::state&, element_definition_id) {
	return std::make_unique<battle_reports_receiver>();
}

} // namespace ui
