// Nation value texts. A window that answers no nation gets empty texts and zeros.
#include "gui/values/nation_values.hpp"

#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gui/framework/typed_payload.hpp"
#include "platform/code_pages.hpp"
#include "queries/demographics.hpp"
#include "queries/modifier_values.hpp"
#include "queries/nation_queries.hpp"
#include "queries/state_queries.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// A key without a text shows as its name.
std::string localised(sys::state& state, std::string_view key) {
	return text::key_name_to_plain_string(state, key);
}

bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	// The cast to unsigned lets one comparison reject every index outside the table.
	return n && uint32_t(n.index()) < state.container.nation_size();
}

float treasury(sys::state const& state, dcon::nation_id n) {
	// Money is one entry of the stockpiles. A negative amount is debt, which the debt and interest
	// texts below rely on. The caller must pass a valid nation.
	return state.container.nation.stockpiles.get(n, economy::money);
}

float nation_demographic(sys::state const& state, dcon::nation_id n, int32_t row) {
	// The demographics may have no keys yet, so the row is compared with the key count first and
	// reads as zero when it lies outside. The nation itself is not checked here.
	auto const& d = state.container.nation.demographics;
	return uint32_t(row) < d.key_count() ? d.get(n, demographics::key(row)) : 0.0f;
}

std::string key_text(sys::state const& state, dcon::text_key k) {
	return text::key_to_plain_string(state, k);
}

// Calls f(province) for every province of the nation's states that the state's owner owns.
template<typename F>
void for_each_state_province(sys::state const& state, dcon::nation_id n, F&& f) {
	// Goes from the nation to its states and from each state to its owned provinces, so a province
	// is reached through its state and not through the nation's own list of provinces.
	for(auto ownership : state.container.state_ownership_of_nation(n))
		provinces::for_each_owned_province(state, dcon::state_instance_id(ownership), f);
}

} // namespace

void nation_value_text::on_update(sys::state& state) {
	// Subclasses supply only value_text. The nation passed on may be null, so each of them has to
	// decide what to show for that.
	set_text(state, value_text(state, query_up<dcon::nation_id>(state, parent)));
}
std::string nation_value_text::value_text(sys::state&, dcon::nation_id) {
	return std::string();
}
void movement_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::movement_id>(state, parent)));
}
std::string movement_value_text::value_text(sys::state&, dcon::movement_id) {
	return std::string();
}
void rebel_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::rebel_faction_id>(state, parent)));
}
std::string rebel_value_text::value_text(sys::state&, dcon::rebel_faction_id) {
	return std::string();
}

int32_t prestige_score(sys::state const& state, dcon::nation_id n) noexcept {
	if(!valid(state, n))
		return 0;
	// The stored prestige and the permanent prestige modifier are added before limiting: 20 and 5
	// give 25, while -10 and 4 give -6, which becomes 0. The upper limit keeps the cast to int32_t
	// in range.
	float const v = state.container.nation.prestige[n] +
									nations::national_modifier(state, n, sys::national_mod_offsets::permanent_prestige);
	return int32_t(narrowing::saturate(v, 0, INT32_MAX));
}

std::string not_available_text::value_text(sys::state&, dcon::nation_id) {
	return "N/A";
}
std::string nation_prestige_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(prestige_score(state, n)) : std::string();
}
std::string nation_industry_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.industrial_score[n]) : std::string();
}
std::string nation_military_score_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.military_score[n]) : std::string();
}
std::string nation_total_score_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	auto const& c = state.container;
	// Prestige enters through prestige_score and so is never negative: industry 50, military 20
	// and a prestige of -30 give 70, not 40. The sum is made in float, so three large scores
	// cannot overflow an integer before the narrowing.
	float const sum = float(c.nation.industrial_score[n]) + float(prestige_score(state, n)) + float(c.nation.military_score[n]);
	return std::to_string(narrowing::to_int32(sum));
}
std::string nation_prestige_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.prestige_rank[n]) : std::string();
}
std::string nation_industry_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.industrial_rank[n]) : std::string();
}
std::string nation_military_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.military_rank[n]) : std::string();
}
std::string nation_overall_rank_text::value_text(sys::state& state, dcon::nation_id n) {
	return valid(state, n) ? std::to_string(state.container.nation.rank[n]) : std::string();
}

std::string nation_sphere_label_text::value_text(sys::state& state, dcon::nation_id n) {
	// A nation without a sphere leader, like an invalid one, gets the general label; only a nation
	// inside a sphere gets the other text, with the colon added here.
	if(!valid(state, n) || !state.container.nation.in_sphere_of[n])
		return localised(state, "diplomacy_sphere_label");
	return localised(state, "rel_sphere_of_influence") + ":";
}

std::string nation_overlord_text::value_text(sys::state& state, dcon::nation_id n) {
	if(valid(state, n)) {
		// Subjects are tested before the substate flag, so a nation that has subjects of its own
		// gets the puppets label even if it is itself a substate. One subject is enough, hence the
		// comparison of begin and end without a count.
		auto const subjects = state.container.overlord_of_ruler(n);
		if(subjects.begin() != subjects.end())
			return localised(state, "country_puppets_list");
		if(state.container.nation.is_substate.get(n))
			return localised(state, "substate_of_nocolor") + ":";
	}
	// The default for all the rest, including independent and invalid nations.
	return localised(state, "satellite_of_nocolor") + ":";
}

std::string nation_vassal_kind_text::value_text(sys::state& state, dcon::nation_id n) {
	// Only the substate flag is tested, not whether an overlord exists, so any other nation reads
	// as a satellite.
	return localised(state, valid(state, n) && state.container.nation.is_substate.get(n) ? "substate" : "satellite");
}

namespace {
std::string_view relation_key(sys::state const& state, dcon::nation_id n) noexcept {
	auto const player = state.local_player_nation;
	// The relationship is looked up with the window's nation first and the player second. Without
	// a player, a valid nation or such a record the answer is neutral.
	if(valid(state, n) && player) {
		if(auto const r = state.container.find_gp_relationship(n, player))
			return text::influence_level_key(uint8_t(state.container.gp_relationship.status[r] & nations::influence::level_mask));
	}
	return "rel_neutral";
}
} // namespace

// The text is rebuilt only when the relation's key or the text stamp has changed. The stamp is
// needed because a new language changes the wording while the key stays the same.
void nation_relation_text::on_update(sys::state& state) {
	auto const key = relation_key(state, query_up<dcon::nation_id>(state, parent));
	auto const texts = text::current_text_stamp(state);
	// The made flag covers the first update, when there is no earlier key or stamp that could be
	// compared.
	if(made && key == shown_key && texts == shown_texts)
		return;
	shown_key = key;
	shown_texts = texts;
	made = true;
	set_text(state, localised(state, key));
}
// Gives the same wording for any nation passed in, but bypasses the cache that on_update keeps.
std::string nation_relation_text::value_text(sys::state& state, dcon::nation_id n) {
	return localised(state, relation_key(state, n));
}

std::string nation_opinion_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const player = state.local_player_nation;
	// The player's opinion of itself is shown as zero without a lookup, and so is a pair that has
	// no relation record.
	if(!valid(state, n) || !player || n == player)
		return "0";
	auto const r = state.container.find_diplomatic_relation(n, player);
	return std::to_string(r ? narrowing::to_int32(state.container.diplomatic_relation.value[r]) : 0);
}

std::string nation_treasury_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_money(valid(state, n) ? treasury(state, n) : 0.0f);
}
std::string zero_money_text::value_text(sys::state&, dcon::nation_id) {
	return text::format_money(0.0f);
}
std::string nation_debt_text::value_text(sys::state& state, dcon::nation_id n) {
	float const t = valid(state, n) ? treasury(state, n) : 0.0f;
	// The sign is turned so that debt shows as a positive sum: a treasury of -250 gives 250, one
	// of 40 gives 0.
	return text::format_money(t < 0.0f ? -t : 0.0f);
}
std::string nation_infamy_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_float(valid(state, n) ? state.container.nation.infamy[n] : 0.0f, 2);
}
std::string nation_population_text::value_text(sys::state& state, dcon::nation_id n) {
	// Before the demographics have any keys there is no total to read, so the population shows as
	// zero.
	if(!valid(state, n) || state.container.nation.demographics.key_count() == 0)
		return text::format_large_number(0);
	float const total = state.container.nation.demographics.get(n, demographics::key(demographics::total));
	// The total is a float; it is limited to the range of int64_t first because converting a float
	// outside that range is undefined.
	return text::format_large_number(int64_t(narrowing::saturate(total, INT64_MIN, INT64_MAX)));
}
std::string nation_colonial_points_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_ratio(0, 0);
	int32_t const max = nations::max_colonial_points(state, n);
	int32_t const used = narrowing::to_int32(nations::used_colonial_points(state, n));
	// The first number is what remains, not what is used: a maximum of 300 with 120 used is shown
	// as 180 of 300. It turns negative when more is used than the maximum allows.
	return text::format_ratio(max - used, max);
}

std::string nation_status_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	// The order must match the numeric values of nations::get_status, since the status is used
	// directly as the index: 0 picks the great nation text and 2 the civilised one.
	static constexpr std::string_view keys[] = { "diplomacy_greatnation_status", "diplomacy_colonialnation_status",
		"diplomacy_civilizednation_status", "diplomacy_almost_western_nation_status", "diplomacy_uncivilizednation_status",
		"diplomacy_primitivenation_status" };
	auto const status = size_t(nations::get_status(state, n));
	// A status beyond the table falls back to the first text instead of reading past the array.
	return localised(state, keys[status < std::size(keys) ? status : 0]);
}

std::string nation_ruling_ideology_text::value_text(sys::state& state, dcon::nation_id n) {
	// Each step hands on a null id when the one before it failed, so an invalid nation, a missing
	// party and a party without an ideology all end in an empty text.
	auto const party = valid(state, n) ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
	auto const ideology = party ? state.container.political_party.ideology[party] : dcon::ideology_id{};
	return ideology ? key_text(state, state.container.ideology.name[ideology]) : std::string();
}
std::string nation_ruling_party_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const party = valid(state, n) ? state.container.nation.ruling_party[n] : dcon::political_party_id{};
	return party ? key_text(state, state.container.political_party.name[party]) : std::string();
}
std::string nation_government_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const government = valid(state, n) ? state.container.nation.government_type[n] : dcon::government_type_id{};
	return government ? key_text(state, state.container.government_type.name[government]) : std::string();
}

std::string nation_factory_count_text::value_text(sys::state& state, dcon::nation_id n) {
	uint64_t count = 0;
	if(valid(state, n)) {
		for_each_state_province(state, n, [&](dcon::province_id p) {
			// Each factory location linked to the province counts as one factory, whatever its
			// level; the cast below only marks the loop variable as used.
			for(auto located : state.container.factory_location_of_province(p)) {
				(void)located;
				++count;
			}
		});
	}
	return std::to_string(count);
}
std::string nation_province_count_text::value_text(sys::state& state, dcon::nation_id n) {
	uint64_t count = 0;
	if(valid(state, n))
		for_each_state_province(state, n, [&](dcon::province_id) { ++count; });
	return std::to_string(count);
}

std::string gp_influence_text::value_text(sys::state& state, dcon::nation_id n) {
	// The great power is found by its position at each call, so the figure follows the ranking.
	// The window's nation is checked first, and every missing link from there on ends in a null
	// relationship, which shows as 0.
	auto const gp = valid(state, n) ? nations::get_nth_great_power(state, gp_index) : dcon::nation_id{};
	auto const r = gp ? state.container.find_gp_relationship(n, gp) : dcon::gp_relationship_id{};
	return std::to_string(r ? narrowing::to_int32(state.container.gp_relationship.influence[r]) : 0);
}
std::string gp_investment_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const gp = valid(state, n) ? nations::get_nth_great_power(state, gp_index) : dcon::nation_id{};
	// Investment is kept in the unilateral relationship, a different record from the one holding
	// influence, but is looked up in the same order: the window's nation first, the great power
	// second.
	auto const r = gp ? state.container.find_unilateral_relationship(n, gp) : dcon::unilateral_relationship_id{};
	return text::format_money(r ? state.container.unilateral_relationship.foreign_investment[r] : 0.0f);
}
std::string player_investment_text::value_text(sys::state& state, dcon::nation_id n) {
	auto const player = state.local_player_nation;
	// Works like gp_investment_text with the local player in place of the great power; without a
	// player the sum is zero.
	auto const r = valid(state, n) && player ? state.container.find_unilateral_relationship(n, player)
																					 : dcon::unilateral_relationship_id{};
	return text::format_money(r ? state.container.unilateral_relationship.foreign_investment[r] : 0.0f);
}

std::string nation_interest_text::value_text(sys::state& state, dcon::nation_id n) {
	float const t = valid(state, n) ? treasury(state, n) : 0.0f;
	// Only a negative treasury bears interest. Written as a negated comparison, the test also
	// sends a value that is not a number to the zero branch.
	if(!(t < 0.0f))
		return text::format_money(0.0f);
	// The modifier scales the base rate, and the result never drops below 0.01: with a base of
	// 0.02, a modifier of 0.5 gives 0.03, while a modifier of -1 gives 0 and is raised to 0.01.
	float const rate = std::max(0.01f, (1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::loan_interest)) *
																				state.defines.loan_base_interest);
	// The rate is divided by 30 to give the share shown: a treasury of -3000 at a rate of 0.03
	// gives 3000 * 0.03 / 30 = 3.
	return text::format_money(rate * -t / 30.0f);
}

std::string nation_demographic_share_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_percentage(0.0f, 1);
	float const total = nation_demographic(state, n, demographics::total);
	// The share is literacy over the total: 600 of 1000 gives 0.6. The divisor is at least 1, so a
	// nation without population shows zero instead of dividing by zero.
	return text::format_percentage(nation_demographic(state, n, demographics::literacy) / std::max(1.0f, total), 1);
}

std::string current_research_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	if(auto const t = state.container.nation.current_research[n])
		return key_text(state, state.container.technology.name[t]);
	// Red only while no colour-blind mode is on.
	std::string const none = localised(state, "tb_tech_no_current");
	return state.user_settings.color_blind_mode == sys::colour_blind_mode::none ? "?R" + none : none;
}
std::string nation_research_points_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_float(valid(state, n) ? state.container.nation.research_points[n] : 0.0f, 1);
}
std::string nation_mobilization_size_text::value_text(sys::state& state, dcon::nation_id n) {
	int64_t sum = 0;
	// Walks the provinces the nation owns directly, unlike the factory and province counts, which
	// go through its states. The sum is kept in 64 bits.
	if(valid(state, n))
		for(auto owned : state.container.province_ownership_of_nation(n))
			sum += military::mobilized_regiments_possible_from_province(state, dcon::province_id(owned));
	return std::to_string(sum);
}
std::string nation_regiments_ratio_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_ratio(0, 0);
	auto const& c = state.container.nation;
	// Active regiments come first and recruitable ones second; the first may exceed the second, as
	// nothing is limited here.
	return text::format_ratio(c.active_regiments[n], c.recruitable_regiments[n]);
}
std::string nation_naval_supply_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return text::format_ratio(0, 0);
	auto const& c = state.container.nation;
	return text::format_ratio(c.used_naval_supply_points[n], c.naval_supply_points[n]);
}
std::string nation_active_regiments_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_large_number(valid(state, n) ? state.container.nation.active_regiments[n] : 0);
}
std::string nation_ship_count_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_large_number(valid(state, n) ? military::total_ships(state, n) : 0);
}
std::string nation_leadership_points_text::value_text(sys::state& state, dcon::nation_id n) {
	return text::format_float(valid(state, n) ? state.container.nation.leadership_points[n] : 0.0f, 1);
}

std::string social_reforms_available_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	return localised(state, nations::has_social_reform_available(state, n) ? "politics_can_do_social_refroms"
																																				 : "politics_can_not_do_social_refroms");
}
std::string political_reforms_available_text::value_text(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return std::string();
	return localised(state, nations::has_political_reform_available(state, n) ? "politics_can_do_political_refroms"
																																						: "politics_can_not_do_political_refroms");
}
std::string national_value_text::value_text(sys::state& state, dcon::nation_id n) {
	// A nation may have no national value; the null modifier then gives an empty text, just as an
	// invalid nation does.
	auto const m = valid(state, n) ? state.container.nation.national_value[n] : dcon::modifier_id{};
	return m ? key_text(state, state.container.modifier.name[m]) : std::string();
}

std::string movement_support_text::value_text(sys::state& state, dcon::movement_id m) {
	// Movements come and go during play, so the id is checked against the table size as well as
	// for null before its support is read.
	if(!m || uint32_t(m.index()) >= state.container.movement_size())
		return text::format_large_number(0);
	return text::format_large_number(int64_t(narrowing::saturate(state.container.movement.pop_support[m], INT64_MIN,
			INT64_MAX)));
}
std::string movement_radicalism_text::value_text(sys::state& state, dcon::movement_id m) {
	if(!m || uint32_t(m.index()) >= state.container.movement_size())
		return text::format_float(0.0f, 1);
	return text::format_float(state.container.movement.radicalism[m], 1);
}

} // namespace ui

namespace ui {

namespace {

bool valid_movement(sys::state const& state, dcon::movement_id m) noexcept {
	return m && uint32_t(m.index()) < state.container.movement_size();
}

} // namespace

bool is_cultural_union(sys::state const& state, dcon::national_identity_id identity) {
	// The null test keeps an unset identity from being looked up; otherwise the identity counts as
	// a union when the container links one to it.
	return identity && bool(state.container.cultural_union_of_of_identity(identity));
}

void movement_issue_text::on_update(sys::state& state) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	// A movement without an issue option, such as one that stands for independence, yields a null
	// option and so an empty label.
	auto const option = valid_movement(state, m) ? state.container.movement.associated_issue_option[m] : dcon::issue_option_id{};
	set_text(state, option ? text::key_to_plain_string(state, state.container.issue_option.movement_name[option]) : std::string());
}
tooltip_behavior movement_issue_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void movement_issue_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const option = valid_movement(state, m) ? state.container.movement.associated_issue_option[m] : dcon::issue_option_id{};
	// The tooltip names the option by its ordinary name, while the label uses the separate
	// movement name. Without an option no line is added.
	if(option)
		text::add_line_with_variable(state, contents, "reform_movement_desc", text::variable::reform,
				text::substitution{state.container.issue_option.name[option]});
}

void movement_name_text::on_update(sys::state& state) {
	// This label writes its layout directly instead of calling set_text, so the old chunks and
	// line count must be cleared first. Doing it before the identity test is what empties the
	// label when there is no independence movement to name.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const identity =
			valid_movement(state, m) ? state.container.movement.associated_independence[m] : dcon::national_identity_id{};
	if(!identity)
		return;
	auto const p = box_layout_parameters(state, base_data, black_text);
	text::stacked_layout writer(state, text_layout, p);
	// The box must be opened before text is added and closed afterwards; it is the writer that
	// ties it to text_layout.
	auto box = text::open_layout_box(writer, 0);
	auto const adjective = text::substitution{state.container.national_identity.adjective[identity]};
	// Both texts receive the adjective, but under different variables: country_adj for a union,
	// country for a liberation movement. Swapping the keys without the variables would leave the
	// placeholder unfilled.
	if(is_cultural_union(state, identity))
		text::add_key_name_text_with_variable_to_box(state, writer, box, "nationalist_union_movement",
				text::variable::country_adj, adjective);
	else
		text::add_key_name_text_with_variable_to_box(state, writer, box, "nationalist_liberation_movement",
				text::variable::country, adjective);
	writer.close_box(box);
}
tooltip_behavior movement_name_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void movement_name_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = query_up<dcon::movement_id>(state, parent);
	auto const identity =
			valid_movement(state, m) ? state.container.movement.associated_independence[m] : dcon::national_identity_id{};
	if(!identity)
		return;
	// The tooltip makes the same choice between union and liberation as the label, but inserts the
	// identity's name instead of its adjective, and under the variable reform.
	text::add_line_with_variable(state, contents,
			is_cultural_union(state, identity) ? "NATIONALIST_UNION_MOVEMENT_DESC" : "NATIONALIST_LIBERATION_MOVEMENT_DESC",
			text::variable::reform, text::substitution{state.container.national_identity.name[identity]});
}

} // namespace ui

#include "descriptions/descriptions.hpp"

namespace ui {

namespace {

// Moves the pen to `offset` pixels after the start of the box's line (mirrored right to left).
void pen_to(text::layout_base& writer, text::layout_box& box, int32_t offset) {
	auto const& p = writer.parameters;
	// The position is absolute within the line, not relative to the text already written, which is
	// what lines up the columns of different rows. With left 10, indent 0 and offset 150 the pen
	// goes to 160; right to left with right 400 it goes to 250.
	box.x_position = writer.right_to_left ? float(p.right - box.indent - offset) : float(p.left + box.indent + offset);
}

} // namespace

tooltip_behavior nation_industry_score_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void nation_industry_score_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// A nation without provinces gets no lines at all, not even those on foreign investment.
	if(!valid(state, n) || state.container.province_ownership_of_nation(n).empty())
		return;
	auto const& c = state.container;
	using text::substitution;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		// One row per state. States that add nothing to the score are skipped before a box is
		// opened, so they leave no blank line.
		auto const part = nations::state_industrial_score(state, n, s);
		if(!(part.score > 0.0f))
			continue;
		auto box = text::open_layout_box(contents, 0);
		std::string const name = text::get_state_name(state, s);
		// The name is cut because pen_to does not push the columns aside: a long name would run
		// into the first number at 150.
		text::add_unparsed_text_to_box(state, contents, box, platform::cut_at_code_point(name, 20), text::text_colour::yellow,
				substitution{});
		// Places the pen and then writes one value, so each number starts at its fixed offset
		// however wide the one before it was.
		auto column = [&](int32_t offset, substitution value) {
			pen_to(contents, box, offset);
			text::add_substitution_to_box(state, contents, box, value, text::text_colour::white);
		};
		// Levels, workers and workforce are limited and passed as integers, so they show as whole
		// numbers; only the score keeps two decimals.
		column(150, substitution{narrowing::saturate(part.levels, INT64_MIN, INT64_MAX)});
		column(180, substitution{narrowing::saturate(part.workers, INT64_MIN, INT64_MAX)});
		column(250, substitution{narrowing::saturate(part.workforce, INT64_MIN, INT64_MAX)});
		column(350, substitution{text::fp_two_places{part.score}});
		text::add_space_to_box(state, contents, box);
		contents.close_box(box);
	}
	// The investment part appears only when the nation has money abroad. It opens with the factor
	// applied to investment and then lists the target nations one by one.
	if(nations::get_foreign_investment_made(state, n) > 0.0f) {
		text::add_line_with_variable(state, contents, "industry_score_explain_2", text::variable::x,
				substitution{text::fp_three_places{state.defines.investment_score_factor}});
		for(auto r : c.unilateral_relationship_of_source(n)) {
			float const invested = c.unilateral_relationship.foreign_investment[r];
			// Relationship records also exist without any investment; those are left out.
			if(invested > 0.0f)
				text::add_line_with_two_variables(state, contents, "industry_score_explain_3", text::variable::x,
						substitution{c.unilateral_relationship.target[r]}, text::variable::y, substitution{text::money{invested}});
		}
	}
}

tooltip_behavior nation_military_score_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void nation_military_score_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!valid(state, n))
		return;
	auto const& c = state.container;
	using text::substitution;
	using text::variable;
	// The tooltip shows the stored ingredients of the score and does not compute the score itself.
	text::add_line_with_variable(state, contents, "military_score_explain_1", variable::x,
			substitution{text::fp_two_places{c.nation.capital_ship_score[n]}});
	text::add_line_with_variable(state, contents, "military_score_explain_2", variable::x,
			substitution{int64_t(c.nation.recruitable_regiments[n])});
	text::add_line_with_variable(state, contents, "military_score_explain_3", variable::x,
			substitution{int64_t(c.nation.active_regiments[n])});
	// The condition is true up to, but not including, the date on which disarmament ends; the
	// value shown is the defined army hit, not a figure of this nation.
	text::add_condition_line_with_variable(state, contents, "military_score_explain_4",
			state.current_date < c.nation.disarmed_until[n], variable::x,
			substitution{text::fp_two_places{state.defines.disarmament_army_hit}});
	// A modifier of -0.2 gives 0.8; one of -0.95 would give 0.05 and is raised to the minimum of
	// 0.1.
	float const supply = std::max(0.1f, 1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::supply_consumption));
	text::add_line_with_variable(state, contents, "military_score_explain_5", variable::x,
			substitution{text::fp_two_places{supply}});
	// Must name the same modifier as the factor above, or the sources listed would not explain the
	// number shown.
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::supply_consumption), false);
	text::add_line_with_variable(state, contents, "military_score_explain_6", variable::x,
			substitution{text::fp_two_places{c.nation.averge_land_unit_score[n]}});
}

void suppression_points_text::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// The label shows the points in stock; the tooltip below explains how many are gained.
	set_text(state, text::format_float(valid(state, n) ? state.container.nation.suppression_points[n] : 0.0f, 1));
}

tooltip_behavior suppression_points_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

void suppression_points_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(!valid(state, n))
		return;
	auto const& c = state.container;
	auto const& d = c.nation.demographics;
	auto const bureaucrat_type = state.culture_definitions.bureaucrats;
	// Both the key count and the bureaucrat type are checked before the type is turned into a key;
	// if either is missing the gain comes out as zero.
	float const bureaucrat_pop = d.key_count() > 0 && bureaucrat_type ? d.get(n, demographics::to_key(state, bureaucrat_type)) : 0.0f;
	float const total = d.key_count() > 0 ? d.get(n, demographics::key(demographics::total)) : 0.0f;
	// The bureaucrats' share of the population times a defined factor: 500 of 10000 with a factor
	// of 2 gives 0.1. The divisor is at least 1, which covers an empty nation.
	float const bureaucrats = bureaucrat_pop / std::max(1.0f, total) * state.defines.suppress_bureaucrat_factor;
	float const tech = 1.0f + nations::national_modifier(state, n, sys::national_mod_offsets::suppression_points_modifier);
	float const base = state.defines.suppression_points_gain_base;
	using text::substitution;
	using text::variable;
	// The gain is the product of the three factors listed in the next text: tech 1.2, base 0.5 and
	// bureaucrats 0.1 give 0.06. Each number is rounded only for display, so the factors shown may
	// not multiply exactly to the gain shown.
	text::add_line_with_variable(state, contents, "sup_point_gain", variable::val,
			substitution{text::fp_two_places{tech * base * bureaucrats}});
	text::add_line_break_to_layout(state, contents);
	text::add_line_with_three_variables(state, contents, "sup_point_explain", variable::x,
			substitution{text::fp_three_places{base}}, variable::y, substitution{text::fp_two_places{bureaucrats}},
			variable::val, substitution{text::fp_two_places{tech}});
	text::add_line_break_to_layout(state, contents);
	// Lists the sources of the tech factor, so it has to use the same modifier offset as the
	// calculation above.
	active_modifiers_description(state, contents, n, 0, uint32_t(sys::national_mod_offsets::suppression_points_modifier),
			false);
}

} // namespace ui
