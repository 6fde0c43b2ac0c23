// The politics window: the government and its elections, national value, plurality and revanchism,
// the reform availability, the upper house and ideology charts, the nation's modifiers, and four
// tabs of panes (reforms, movements, decisions, release of nations).
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// The pane the politics window shows: 0 reforms, 1 movements, 2 decisions, 3 release of nations.
struct politics_window_tab {
	uint8_t value = 0;
};

// A tab button's press: the tab to show.
struct politics_tab_change {
	uint8_t value = 0;
};

// A tab: drawn pressed while its value is the window's tab; a press sends the value up.
class politics_tab_button : public checkbox {
public:
	uint8_t value = 0;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};

// ---- small elements of the window ----

class national_value_icon : public image {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// The whole percent of a value, cut toward zero; 0 for a value that is no number.
std::string whole_percent_text(float percent);
class plurality_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class revanchism_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class unciv_overlay : public image {
public:
	void on_update(sys::state& state) override;
};
class hold_election_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// A multi-line text its class writes about the nation its parents answer.
class nation_multiline_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	virtual void populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) = 0;
};
// The ruling party and election facts of the nation's government.
class government_description : public nation_multiline_text {
public:
	void populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) override;
};
// The date of the next election: the last one's end plus the government's term.
sys::date next_election_date(sys::state const& state, dcon::nation_id n);

// A modifier of the nation and when it ends (0: never).
struct country_modifier_entry {
	sys::date expiration;
	dcon::modifier_id modifier;
	friend bool operator==(country_modifier_entry const&, country_modifier_entry const&) = default;
};
// The nation's timed modifiers in list order, then the triggered ones whose condition holds.
void country_modifiers(sys::state const& state, dcon::nation_id n, std::vector<country_modifier_entry>& out);
class country_modifier_icon : public image {
public:
	country_modifier_entry entry;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class country_modifier_item : public window {
public:
	country_modifier_icon* icon = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class country_modifiers_box : public overlapping_box<country_modifier_entry, country_modifier_item> {
public:
	std::string_view subelement_name(sys::state& state) override;
	void update_subelement(sys::state& state, country_modifier_item& sub, country_modifier_entry const& item) override;
	void on_update(sys::state& state) override;
};

// ---- the decisions tab ----

// The decisions the nation may see, those allowed now first, each group by id.
void visible_decisions(sys::state const& state, dcon::nation_id n, std::vector<dcon::decision_id>& out);

class decision_name_text : public multiline_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class decision_image : public image {
public:
	void on_update(sys::state& state) override;
};
class decision_description : public scrollable_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
class decision_requirement_icon : public button {
public:
	uint8_t kind = 0; // 0 the computer's chance, 1 who may see it, 2 who may take it
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// Silences the decision's alerts: an interface column outside the save and the checksum.
class decision_ignore_checkbox : public checkbox {
public:
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class make_decision_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class decision_entry : public listbox_row<dcon::decision_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class decision_listbox : public listbox<decision_entry, dcon::decision_id> {
public:
	std::string_view row_definition_name() override {
		return "decision_entry";
	}
	void on_update(sys::state& state) override;
};
class decision_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- issue support and the upper house ----

// The issue list's order: 0 by name, 1 by people, 2 by voters.
struct politics_issue_sort {
	uint8_t value = 0;
};
class politics_value_button : public button {
public:
	uint8_t value = 0;
	void button_action(sys::state& state) override;
};
// The share of the nation's people (0 without people) and of its votes that support the option.
float issue_option_people_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o);
float issue_option_voter_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o);
// Sorts the options in place for the nation: by name ascending, by people or by voters descending (a
// share that is no number last); ties by id. Another order leaves them as they are.
void sort_issue_options(sys::state const& state, dcon::nation_id n, std::vector<dcon::issue_option_id>& items, uint8_t order);

class issue_option_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_people_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_voters_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class issue_option_row : public listbox_row<dcon::issue_option_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Every option, in id order until a sort button orders them.
class issue_option_listbox : public listbox<issue_option_row, dcon::issue_option_id> {
public:
	std::string_view row_definition_name() override {
		return "issue_option_window";
	}
	void on_create(sys::state& state) override;
};
class ideology_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class upper_house_ideology_row : public listbox_row<dcon::ideology_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class upper_house_listbox : public listbox<upper_house_ideology_row, dcon::ideology_id> {
public:
	std::string_view row_definition_name() override {
		return "ideology_option_window";
	}
	void on_update(sys::state& state) override;
};

// ---- reform option tooltips ----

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

// ---- reforms ----

// An issue (of the civilised pane) or a reform (of the uncivilised one) and its options.
template<typename Group, typename Option>
struct reform_kind;

// An option's name, greyed ("?W") unless it is in force or may be enacted now.
template<typename Group, typename Option>
class law_option_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};
// Enacts its row's option; off unless the validator allows it.
template<typename Group, typename Option>
class law_option_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
template<typename Group, typename Option>
class law_option_row : public listbox_row<Option> {
public:
	element* selected = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_update(sys::state& state) override;
};
template<typename Group, typename Option>
class law_option_listbox : public listbox<law_option_row<Group, Option>, Option> {
public:
	std::string_view row_definition_name() override {
		return "reform_option_window";
	}
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
// The group's name over its lines.
template<typename Group, typename Option>
class law_name_text : public multiline_text {
public:
	void on_create(sys::state& state) override;
	void on_update(sys::state& state) override;
};
// The window of one issue or reform: its name and its options' list.
template<typename Group, typename Option>
class law_window : public window {
public:
	Group group;
	law_option_listbox<Group, Option>* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	message_result on_broadcast(sys::state& state, typed_payload& payload) override;
};
using issue_window = law_window<dcon::issue_id, dcon::issue_option_id>;
using reform_window = law_window<dcon::reform_id, dcon::reform_option_id>;

// The last issue (reform) whose name is the element's name; none when no key or issue matches.
dcon::issue_id issue_named(sys::state const& state, std::string_view name);
dcon::reform_id reform_named(sys::state const& state, std::string_view name);

// The civilised pane: one window per child named after an issue.
class reforms_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class westernize_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
// The uncivilised pane: the reforms, the westernisation and the research points.
class unciv_reforms_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- movements and rebels ----

// The movements list's order: 0 by support, 1 by radicalism, 2 by name.
struct movements_sort_order {
	uint32_t value = 0;
};
// The nation's movements with a support of at least 1, in the order asked (largest first, a value
// that is no number last; names in byte order); ties by id. Another order keeps the list's.
void visible_movements(sys::state const& state, dcon::nation_id n, uint32_t order, std::vector<dcon::movement_id>& out);
// The localised name a movement is sorted by: its identity's, or its issue option's movement name.
std::string movement_sort_name(sys::state const& state, dcon::movement_id m);
// Whether the nation may pay to suppress the movement now.
bool can_pay_suppression(sys::state const& state, dcon::nation_id n, dcon::movement_id m);

class movement_sort_button : public button {
public:
	uint32_t order = 0;
	void button_action(sys::state& state) override;
};
class movement_suppress_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
class movement_entry : public listbox_row<dcon::movement_id> {
public:
	element* flag = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
};
class movements_listbox : public listbox<movement_entry, dcon::movement_id> {
public:
	uint32_t order = 0;
	std::string_view row_definition_name() override {
		return "movement_entry";
	}
	void on_update(sys::state& state) override;
};
class rebel_faction_name_text : public simple_text {
public:
	void on_update(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class rebel_faction_type_icon : public image {
public:
	void on_update(sys::state& state) override;
};
// A faction's figure, by kind: 0 people, 1 regiments ready, 2 regiments raised, 3 organisation,
// 4 chance to rise.
class rebel_faction_value_text : public simple_text {
public:
	uint8_t kind = 0;
	void on_update(sys::state& state) override;
};
class rebel_faction_entry : public listbox_row<dcon::rebel_faction_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class rebel_factions_listbox : public listbox<rebel_faction_entry, dcon::rebel_faction_id> {
public:
	std::string_view row_definition_name() override {
		return "rebel_window";
	}
	void on_update(sys::state& state) override;
};
class movements_window : public window {
public:
	movements_listbox* list = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// ---- parties ----

// A party's positions on the party issues, in the issues' order; none where it takes none.
void party_positions(sys::state const& state, dcon::political_party_id p, std::vector<dcon::issue_option_id>& out);

class issue_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class party_issue_row : public listbox_row<dcon::issue_option_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class party_issues_listbox : public listbox<party_issue_row, dcon::issue_option_id> {
public:
	std::string_view row_definition_name() override {
		return "party_issue_option_window";
	}
	void on_update(sys::state& state) override;
};
// The party's name and ideology, the rules its positions set, and (for an appointment) when it may rule.
void party_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::political_party_id p, bool with_conditions);
class all_parties_window;
class ruling_party_button : public button {
public:
	all_parties_window* list = nullptr;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class appoint_party_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class party_row : public listbox_row<dcon::political_party_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
class party_listbox : public listbox<party_row, dcon::political_party_id> {
public:
	std::string_view row_definition_name() override {
		return "party_window";
	}
	void on_update(sys::state& state) override;
};
class all_parties_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	void on_create(sys::state& state) override;
};
class ruling_party_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
};

// ---- release of nations ----

// A row's press: the nation to release (the one holding the identity).
struct release_request {
	dcon::nation_id nation;
};
// The popup's question for the candidate, answered by the politics window.
struct release_candidate_query {
	dcon::nation_id nation;
};
// The identities the nation may release, names in descending byte order, equal names by id.
void releasable_identities(sys::state const& state, dcon::nation_id n, std::vector<dcon::national_identity_id>& out);
// Writes what releasing the identity gives up: its cores the nation owns, the first five named.
void release_description(sys::state& state, text::layout_base& writer, dcon::national_identity_id identity, text::text_colour end_colour);

class national_identity_name_label : public simple_text {
public:
	void on_update(sys::state& state) override;
};
class release_description_text : public multiline_text {
public:
	bool in_popup = false;
	void on_update(sys::state& state) override;
};
class release_nation_button : public button {
public:
	void button_action(sys::state& state) override;
};
class release_nation_row : public listbox_row<dcon::national_identity_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class release_nation_listbox : public listbox<release_nation_row, dcon::national_identity_id> {
public:
	std::string_view row_definition_name() override {
		return "vassal_nation";
	}
	void on_update(sys::state& state) override;
};
class release_nation_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
// Releases the candidate as a vassal (12) or to be played (13), then hides the popup.
class release_confirm_button : public button {
public:
	bool play_as = false;
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
};
class release_confirm_popup : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_create(sys::state& state) override;
};

// ---- the window ----

class politics_window : public window {
public:
	element* reforms = nullptr;
	element* unciv_reforms = nullptr;
	element* movements = nullptr;
	element* decisions = nullptr;
	element* release = nullptr;
	issue_option_listbox* issues = nullptr;
	release_confirm_popup* release_confirm = nullptr;
	dcon::nation_id release_candidate;
	uint8_t current_tab = 0;

	message_result test_mouse(sys::state& state, int32_t x, int32_t y, mouse_probe probe) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
	void on_update(sys::state& state) override;
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;

	void show_tab(sys::state& state, uint8_t tab);
};

owned_element make_politics_window(sys::state& state, element_definition_id definition);

} // namespace ui
