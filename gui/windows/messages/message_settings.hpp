// The message settings window: one row per message setting with its three handling buttons, the
// reset to the defaults, the spectator preset and the rebels-defeat switch; the settings file is
// written when the window is hidden after a change.
#pragma once

#include <array>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/messages/message_handling.hpp"

namespace ui {

// The key of each message setting, by id.
inline constexpr std::array<std::string_view, 102> message_setting_keys = {
	"bmsg_revolt", "bmsg_war_on_nation", "bmsg_war_by_nation", "bmsg_wargoal_added",
	"bmsg_siegeover_by_nation", "bmsg_siegeover_on_nation", "bmsg_colony_finished", "bmsg_reform_gained",
	"bmsg_reform_lost", "bmsg_ruling_party_change", "bmsg_upperhouse", "bmsg_electionstart",
	"bmsg_electiondone", "bmsg_breakcountry", "bmsg_peace_accepted_from_nation", "bmsg_peace_rejected_from_nation",
	"bmsg_peace_accepted_by_nation", "bmsg_peace_rejected_by_nation", "bmsg_mobilization_start", "bmsg_mobilization_end",
	"bmsg_factory_complete", "bmsg_rr_complete", "bmsg_fort_complete", "bmsg_naval_base_complete",
	"bmsg_province_event", "bmsg_national_event", "bmsg_major_event", "bmsg_invention",
	"bmsg_tech", "bmsg_leader_dies", "bmsg_land_combat_starts_on_nation", "bmsg_naval_combat_starts_on_nation",
	"bmsg_land_combat_starts_by_nation", "bmsg_naval_combat_starts_by_nation", "bmsg_movement_finishes", "bmsg_decision",
	"bmsg_lose_great_power", "bmsg_become_great_power", "bmsg_war_subsidies_start_by_nation", "bmsg_war_subsidies_start_on_nation",
	"bmsg_war_subsidies_end_by_nation", "bmsg_war_subsidies_end_on_nation", "bmsg_reparations_start_by_nation", "bmsg_reparations_start_on_nation",
	"bmsg_reparations_end_by_nation", "bmsg_reparations_end_on_nation", "bmsg_mil_access_start_by_nation", "bmsg_mil_access_start_on_nation",
	"bmsg_mil_access_end_by_nation", "bmsg_mil_access_end_on_nation", "bmsg_mil_access_declined_by_nation", "bmsg_mil_access_declined_on_nation",
	"bmsg_alliance_starts", "bmsg_alliance_ends", "bmsg_alliance_declined_by_nation", "bmsg_alliance_declined_on_nation",
	"bmsg_ally_called_accepted_by_nation", "bmsg_ally_called_declined_by_nation", "bmsg_discredit_by_nation", "bmsg_ban_by_nation",
	"bmsg_expell_by_nation", "bmsg_discredit_on_nation", "bmsg_ban_on_nation", "bmsg_expell_on_nation",
	"bmsg_increase_opinion", "bmsg_decrease_opinion_by_nation", "bmsg_decrease_opinion_on_nation", "bmsg_rem_sphere_by_nation",
	"bmsg_rem_sphere_on_nation", "bmsg_removed_from_sphere", "bmsg_add_sphere", "bmsg_added_to_sphere",
	"bmsg_increase_relation_by_nation", "bmsg_increase_relation_on_nation", "bmsg_decrease_relation_by_nation", "bmsg_decrease_relation_on_nation",
	"bmsg_join_war_by_nation", "bmsg_join_war_on_nation", "bmsg_gw_unlocked", "bmsg_war_becomes_great",
	"bmsg_cb_detected_on_nation", "bmsg_cb_detected_by_nation", "bmsg_crisis_join_offer_accepted_by_nation", "bmsg_crisis_join_offer_declined_by_nation",
	"bmsg_crisis_join_offer_accepted_from_nation", "bmsg_crisis_join_offer_declined_from_nation", "bmsg_crisis_resolution_accepted", "bmsg_crisis_becomes_war",
	"bmsg_crisis_resolution_declined_from_nation", "bmsg_crisis_starts", "bmsg_crisis_attacker_backer", "bmsg_crisis_defender_backer",
	"bmsg_crisis_fizzle", "bmsg_war_join_by", "bmsg_war_join_on", "bmsg_cb_fab_finished",
	"bmsg_cb_fab_cancelled", "bmsg_crisis_voluntary_join", "bmsg_army_built", "bmsg_navy_built",
	"bmsg_bankruptcy", "bmsg_chat_message",
};

// Every byte of the three arrays back to its default; every own byte to log only and the others
// to ignore. Both announce the change.
void reset_message_settings(sys::state& state);
void spectator_message_settings(sys::state& state);

class message_setting_entry_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class message_setting_item : public listbox_row<message_setting_row> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class message_settings_listbox : public listbox<message_setting_item, message_setting_row> {
public:
	std::string_view row_definition_name() override;
	void on_update(sys::state& state) override;
};

class message_settings_window : public window {
public:
	bool changed = false;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_hide(sys::state& state) override;
};

owned_element make_message_settings_window(sys::state& state, element_definition_id definition);

} // namespace ui
