// The computer players' answer to a peace offer, and the two questions their offers ask: whether a
// nation gives up for its lost cores and whether it may concede at all.
#include "gamerules/ai/peace.hpp"

#include "core/definitions/cb_flags.hpp"
#include "gamerules/military/wars.hpp"

namespace ai {

namespace {

// The pressure of a long war grows by this many points a year after its first year.
inline constexpr float yearly_war_pressure = 25.0f;
// A receiver this far behind in war score accepts a concession (and, between primary parties, more); a sender
// this far ahead gets its offer accepted under the further tests of each case.
inline constexpr float beaten_war_score = 50.0f;
// The war score and the offer's cost are weighed against each other at this ratio (twice the one, or half the
// war score when behind).
inline constexpr float war_score_cost_ratio = 2.0f;

namespace cbf = military::cb_flag;

int32_t goal_cost(sys::state const& ws, dcon::war_id w, dcon::wargoal_id g) {
	auto const& con = ws.container;
	return military::peace_cost(ws, w, con.wargoal.type[g], con.wargoal.added_by[g], con.wargoal.target_nation[g],
		con.wargoal.secondary_nation[g], con.wargoal.associated_state[g], con.wargoal.associated_tag[g]);
}

// The pressure of a long war: grows by 25 points a year after its first year.
float long_war_pressure(int32_t days) {
	return float(days - 365) * yearly_war_pressure / 365.0f;
}

} // namespace

bool will_accept_peace_offer_value(sys::state const& ws, dcon::nation_id receiver, dcon::nation_id sender,
	dcon::nation_id primary_attacker, dcon::nation_id primary_defender, float war_score, float sender_war_score,
	bool is_concession, int32_t offer_cost, int32_t receiver_gain, int32_t offer_cost_against_receiver,
	int32_t receiver_loss, int32_t offer_cost_against_sender, int32_t receiver_side_cost, int32_t war_days,
	bool offer_has_status_quo) {
	float const e = war_score;
	float const v = sender_war_score;
	bool const conc = is_concession;
	int32_t const cost = is_concession ? offer_cost : -offer_cost;
	float const t_cost = float(cost);
	float const t = long_war_pressure(war_days);
	int32_t const g = offer_cost_against_receiver - receiver_loss;
	auto const gives_up = [&]() { return surrenders_for_lost_cores(ws, receiver); };

	if(conc && e <= -beaten_war_score)
		return true;
	if(cost < -100)
		return false;

	auto const is_primary = [&](dcon::nation_id n) { return n && (n == primary_attacker || n == primary_defender); };
	if(is_primary(receiver) && is_primary(sender)) {
		if(e <= -beaten_war_score && e <= war_score_cost_ratio * t_cost)
			return true;
		if(conc && receiver_side_cost <= cost)
			return true;
		if(war_days < 365)
			return false;
		if(e >= 0.0f) {
			if(!conc)
				return gives_up();
			if(war_score_cost_ratio * e - t_cost - t < 0.0f)
				return true;
			return gives_up();
		}
		if(t_cost >= e - t && e / war_score_cost_ratio - t_cost - t < 0.0f)
			return true;
		return gives_up();
	}
	if(is_primary(receiver) && conc) {
		if(v > beaten_war_score)
			return true;
		if(e >= 0.0f)
			return offer_cost_against_sender <= cost || gives_up();
		return float(g + cost) >= float(offer_cost_against_sender) - v || gives_up();
	}
	if(offer_has_status_quo)
		return false;
	if(v > beaten_war_score && v > -war_score_cost_ratio * t_cost)
		return true;
	if(e < 0.0f)
		return (g > 0 && float(g) + v - float(receiver_gain) >= -t_cost) || gives_up();
	return (receiver_gain > 0 && receiver_gain >= cost) || gives_up();
}

bool will_accept_peace_offer(sys::state const& ws, dcon::nation_id receiver, dcon::nation_id sender,
	dcon::peace_offer_id offer) {
	auto const& con = ws.container;
	if(!receiver || !sender || !offer || !con.peace_offer_is_valid(offer))
		return false;
	auto const w = con.peace_offer_get_war(offer);
	if(!w || !con.war_is_valid(w))
		return false;
	auto const pa = con.war.primary_attacker[w];
	auto const pd = con.war.primary_defender[w];
	bool const receiver_attacks = military::is_attacker(ws, w, receiver);
	float const primary = military::primary_warscore(ws, w);
	float const e = receiver_attacks ? primary : -primary;
	float const v = military::directed_warscore(ws, w, sender, receiver);
	bool const sender_leads = sender == pa || sender == pd;

	int32_t offer_cost = 0;
	int32_t own = 0;
	bool status_quo = false;
	for(auto item : con.peace_offer_item_of_peace_offer(offer)) {
		auto const g = dcon::wargoal_id(item.value);
		int32_t const c = goal_cost(ws, w, g);
		offer_cost += c;
		if(con.wargoal.target_nation[g] == receiver)
			own += c;
		if((con.cb_type.type_bits[con.wargoal.type[g]] & cbf::po_status_quo) != 0)
			status_quo = true;
	}
	int32_t loss = 0;
	int32_t gain = 0;
	int32_t against_sender = 0;
	for(auto attached : con.wargoals_attached_of_war(w)) {
		auto const g = dcon::wargoal_id(attached.value);
		auto const by = con.wargoal.added_by[g];
		auto const target = con.wargoal.target_nation[g];
		int32_t const c = goal_cost(ws, w, g);
		if(target == receiver && (by == sender || sender_leads))
			loss += c;
		if(by == receiver && (target == sender || sender_leads))
			gain += c;
		if(target == sender)
			against_sender += c;
	}
	int32_t const side_cost =
		receiver_attacks ? military::attacker_peace_cost(ws, w) : military::defender_peace_cost(ws, w);
	int32_t const days = ws.current_date - con.war.start_date[w];
	return will_accept_peace_offer_value(ws, receiver, sender, pa, pd, e, v, con.peace_offer.is_concession.get(offer),
		offer_cost, gain, own, loss, against_sender, side_cost, days, status_quo);
}

bool surrenders_for_lost_cores(sys::state const& ws, dcon::nation_id n) {
	auto const& con = ws.container;
	if(!n || ws.defines.bramo_surrender_on_cores_lost == 0.0f)
		return false;
	bool owns_core = false;
	if(auto const holder = con.identity_holder_of_nation(n)) {
		auto const identity = dcon::national_identity_id(holder.value);
		for(auto core : con.core_of_identity(identity)) {
			auto const p = con.core.province[core];
			if(con.province_control.nation[p] == n)
				return false;
			if(con.province_ownership.nation[p] == n)
				owns_core = true;
		}
	}
	return owns_core || con.province_control_of_nation(n).empty();
}

bool concession_allowed(sys::state const& ws, dcon::nation_id n, dcon::war_id w) {
	auto const& con = ws.container;
	auto const role = military::get_role(ws, w, n);
	for(auto attached : con.wargoals_attached_of_war(w)) {
		auto const g = dcon::wargoal_id(attached.value);
		if((con.cb_type.type_bits[con.wargoal.type[g]] & cbf::po_annex) == 0)
			continue;
		auto const adder_role = military::get_role(ws, w, con.wargoal.added_by[g]);
		if(adder_role == military::war_role::none || adder_role == role)
			continue;
		auto const capital = con.nation.capital[n];
		auto const holder = capital ? con.province_control.nation[capital] : dcon::nation_id{};
		auto const holder_role = holder ? military::get_role(ws, w, holder) : military::war_role::none;
		return holder_role != role;
	}
	return true;
}

} // namespace ai
