// The event windows' receiver: a hidden element of the in-game root that opens the window of each
// arriving event and closes those whose event expired.
#include <memory>

#include "core/state.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/events/event_window.hpp"

namespace ui {

namespace {

class event_windows_receiver : public element {
public:
	message_result on_message(sys::state& state, typed_payload& payload) override {
		if(auto* arrived = payload.get<event_arrived>()) {
			arrived->opened = open_pending_event_windows(state, *arrived->event);
			return message_result::consumed;
		}
		if(payload.holds<expired_event_windows_due>()) {
			close_queued_event_windows(state);
			return message_result::consumed;
		}
		return message_result::unseen;
	}
};

} // namespace

owned_element make_event_windows_receiver(sys::state&, element_definition_id) {
	return std::make_unique<event_windows_receiver>();
}

} // namespace ui
