// The politics of a nation: whether an issue or reform option may be enacted, the research price of
// reforms, the parties in power and the government type, the elections and the upper house.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace politics {

// ---- Issue and reform rules

// Whether n may enact political issue option o now: a different option, past the delay since the last
// change, adjacent on a next-step-only issue, allowed, and carried by the upper house.
[[nodiscard]] bool can_enact_political_reform(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o);
// The same for a social issue option.
[[nodiscard]] bool can_enact_social_reform(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o);
// Whether n may buy military reform option o now: forward only, the next step where required, allowed,
// and affordable in research points at the military multiplier.
[[nodiscard]] bool can_enact_military_reform(sys::state const& s, dcon::nation_id n, dcon::reform_option_id o);
// The same for an economic reform option at the economic multiplier.
[[nodiscard]] bool can_enact_economic_reform(sys::state const& s, dcon::nation_id n, dcon::reform_option_id o);
// The factor on a military reform's research cost for n (unclamped).
[[nodiscard]] float get_military_reform_multiplier(sys::state const& s, dcon::nation_id n);
// The factor on an economic reform's research cost for n (unclamped).
[[nodiscard]] float get_economic_reform_multiplier(sys::state const& s, dcon::nation_id n);
// The share, 0..1, of n's weighted votes whose pops support issue option o.
[[nodiscard]] float get_weighted_vote_support(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o);
// Puts issue option o in force for n after running its effect; no date, rule or modifier update.
void set_issue_option(sys::state& s, dcon::nation_id n, dcon::issue_option_id o);
// Puts reform option o in force for n after running its effect; no date, rule or modifier update.
void set_reform_option(sys::state& s, dcon::nation_id n, dcon::reform_option_id o);

// ---- Parties and government

// Whether party p may stand in n today: inside its dates and, if it has one, its condition holds for n.
// One ideology's part in the upper house's vote on the option: the clamped average of its first
// allowed party's support modifiers, else its share times its clamped reform attitude; `judged` is
// false when neither reading applies (the part is then 0).
struct upper_house_term {
	float value = 0.0f;
	bool judged = false;
};
[[nodiscard]] upper_house_term upper_house_support(sys::state const& s, dcon::nation_id n, dcon::issue_option_id o,
	bool social, dcon::ideology_id g);
[[nodiscard]] bool political_party_is_active(sys::state const& s, dcon::nation_id n, dcon::political_party_id p);
// Puts p in power: its positions become n's party issues; rules, modifiers and budget bounds follow.
void set_ruling_party(sys::state& s, dcon::nation_id n, dcon::political_party_id p);
// Appoints p (player or computer choice): the pops' militancy reacts, the date is kept, p takes power.
void appoint_ruling_party(sys::state& s, dcon::nation_id n, dcon::political_party_id p);
// The first active party of ideology g takes power in n; nothing when none.
void force_ruling_party_ideology(sys::state& s, dcon::nation_id n, dcon::ideology_id g);
// n's upper house becomes all g, then the first active party of g takes power.
void force_nation_ideology(sys::state& s, dcon::nation_id n, dcon::ideology_id g);
// Changes n's government type: an allowed party takes power if needed, the election is cancelled, the
// upper house is recounted and the nation recoloured. Nothing when t is already n's type.
void change_government_type(sys::state& s, dcon::nation_id n, dcon::government_type_id t);
// Recolours n from its identity's colour for its government type.
void update_nation_color(sys::state& s, dcon::nation_id n);

// ---- Elections and the upper house

// The weight of pop p's vote in nation n (0 when it may not vote).
[[nodiscard]] float pop_vote_weight(sys::state const& s, dcon::pop_id p, dcon::nation_id n);
// The votes pop p of province r in nation n gives to party party.
[[nodiscard]] float pop_vote_for_party(sys::state const& s, dcon::pop_id p, dcon::political_party_id party,
	dcon::nation_id n, dcon::province_id r);
// Starts n's campaign unless one runs or ends today.
void start_election(sys::state& s, dcon::nation_id n);
// The daily election step of every nation: counting, starting and campaign events.
void update_elections(sys::state& s);
// Recomputes n's upper house from its voters under its voting rule.
void recalculate_upper_house(sys::state& s, dcon::nation_id n);
// The same for every nation that owns a province.
void recalculate_upper_houses(sys::state& s);

// A national focus with an ideology moves the loyalty of every land province of its state towards
// that ideology, clamped to [-1, 1].
void update_party_loyalty_from_focus(sys::state& s);

} // namespace politics
