// The describers that the bodies of the rules' messages call for the texts they end with.
#include "descriptions/descriptions.hpp"

#include "core/state.hpp"
#include "descriptions/events/event_substitutions.hpp"
#include "descriptions/explanations/invention_texts.hpp"
#include "descriptions/explanations/technology_texts.hpp"

namespace ui {

void set_message_describers(sys::state& state) {
	auto& d = state.message_describers;
	d.event_text = &event::write_message_text;
	d.technology = &technology_description;
	d.invention = &invention_description;
	d.effect = &effect_description;
}

} // namespace ui
