// The rows of the military window's army and navy lists: a standing army or navy, or a regiment or
// ship in the making (the alternative of the list entry).
#pragma once

#include <string_view>

#include "core/data_container_ids.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

inline constexpr uint8_t standing_unit = 0;
inline constexpr uint8_t regiment_in_construction = 1;
inline constexpr uint8_t ship_in_construction = 2;

template<typename Entry>
class unit_entry_row : public window {
public:
	Entry item{};
	simple_text* name = nullptr;
	image* unit_strip = nullptr;
	image* leader = nullptr;
	button* military_cancel_unit = nullptr;
	simple_text* unit_eta = nullptr;
	simple_text* location = nullptr;
	progress_bar* unit_progress = nullptr;
	simple_text* regiments = nullptr;
	simple_text* men = nullptr;
	progress_bar* morale_progress = nullptr;
	progress_bar* strength_progress = nullptr;
	element* moving = nullptr;
	element* digin = nullptr;
	element* combat = nullptr;

	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
using army_unit_entry = unit_entry_row<army_list_entry>;
using navy_unit_entry = unit_entry_row<navy_list_entry>;

// The province a list entry stands for: the army's (navy's) location, the building pop's province (0
// for a pop past the pops) or the ship construction's province; 0 for anything else.
dcon::province_id province_of_entry(sys::state const& state, alternative_entry const& entry, bool navy_list);

} // namespace ui
