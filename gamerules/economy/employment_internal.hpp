// The day's employment in two halves, so that one pass may run the RGOs' and the factories' together:
// the hiring of every province's RGO and every state's factories (neither reads what the other
// writes, nor any pop's employment), then walks over the pop rows in which each worker takes its
// province's RGO share, then its state's factory share (a type may take both: the factory's share is
// the one it keeps where its state hires). Where no type takes both, each half's walk follows its own
// hiring, the two side by side; else one walk follows both.
#pragma once
#include <cstdint>
#include <vector>

#include "core/state.hpp"

namespace economy::employment_detail {

// The shares of a province's slaves and paid RGO workers that its RGO employs.
struct rgo_workers_employed {
	float slaves = 0.0f;
	float workers = 0.0f;
};

// The employment of a pop of type t (else its own) by its province's shares.
inline float rgo_worker_employment(sys::state const& ws, dcon::pop_type_id t, float size, float employment,
	rgo_workers_employed const& e) noexcept {
	auto const slave_type = ws.culture_definitions.slaves;
	if(t == slave_type && slave_type)
		return size * e.slaves;
	if(ws.container.pop_type.is_paid_rgo_worker.get(t))
		return size * e.workers;
	return employment;
}

// Every land province's RGO hiring, by raw province id (slot 0 the null province's): its shares, and
// whether it hired (has an owner); and the raw ids of the types its walk employs.
struct rgo_hiring {
	std::vector<rgo_workers_employed> employed;
	std::vector<uint8_t> hiring;
	std::vector<uint8_t> types;
};

// The shares of a state's factory workers that its factories employ.
struct workers_employed {
	float primary = 1.0f;
	float secondary = 1.0f;
};

// The employment of a factory worker pop of type t (else its own) by its state's shares.
inline float worker_employment(sys::state const& ws, dcon::pop_type_id t, float size, float employment,
	workers_employed const& e) noexcept {
	if(t == ws.culture_definitions.primary_factory_worker)
		return e.primary * size;
	if(t == ws.culture_definitions.secondary_factory_worker)
		return e.secondary * size;
	return employment;
}

// Every state's factory hiring, by state index (the last entry is no state's), and the state of each
// owned province, by raw province id (slot 0 the null province's); and the raw ids of the types its
// walk employs.
struct factory_hiring {
	std::vector<workers_employed> employed;
	std::vector<uint32_t> province_state;
	uint32_t no_state = 0;
	std::vector<uint8_t> types;
};

// The hiring halves (each parallel over its provinces or states).
void hire_for_rgos(sys::state& ws, rgo_hiring& out);
void hire_for_factories(sys::state& ws, factory_hiring& out);
// The walk over the pop rows with the hiring given (null: that half is not applied), in parallel.
void employ_pops(sys::state& ws, rgo_hiring const* rgos, factory_hiring const* factories);

} // namespace economy::employment_detail
