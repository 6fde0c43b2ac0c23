// Generates dcon::data_container (header and implementation files) from the container schema table.
#include "tools/schema_reader/schema_reader.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using schema::kind;
using schema::link;
using schema::property;
using schema::rows;
using schema::shape;

// Number of generated implementation files; kinds are spread over them in declaration order.
constexpr size_t implementation_files = 6;

struct incoming_link {
	kind const* rel;
	link const* lk;
};

struct model {
	schema::table const& t;
	std::map<std::string, std::vector<incoming_link>> incoming; // target object -> links to it
	std::map<std::string, std::vector<kind const*>> keyed_by;   // object -> relationships keyed by it
	std::set<std::string> numbered_keys;

	explicit model(schema::table const& table) : t(table) {
		for(auto& k : t.kinds) {
			if(k.row_kind == rows::keyed)
				keyed_by[k.key_object].push_back(&k);
			for(auto& lk : k.links)
				incoming[lk.target].push_back({&k, &lk});
			for(auto& p : k.properties)
				if(!p.key.empty() && !is_kind_key(p.key) && p.key != "unit_type" && p.key != "crime")
					numbered_keys.insert(p.key);
		}
	}
	bool is_kind_key(std::string const& key) const {
		auto k = t.find_kind(key);
		return k && !k->is_relationship;
	}
	std::string key_type(std::string const& key) const {
		if(is_kind_key(key))
			return "dcon::" + key + "_id";
		if(key == "unit_type" || key == "crime")
			return "dcon::" + key + "_id";
		return "dcon::" + key + "_key";
	}
	std::string cpp_type(std::string const& stream_type) const {
		if(auto k = schema::kind_of_id_type(t, stream_type))
			return "dcon::" + k->name + "_id";
		return t.find_type(stream_type)->cpp_name;
	}
	kind const& get(std::string const& name) const {
		return *t.find_kind(name);
	}
	// The kind whose size and capacity a kind uses (the key object for keyed relationships).
	kind const& sized_by(kind const& k) const {
		return k.row_kind == rows::keyed ? get(k.key_object) : k;
	}
	static bool has_delete(kind const& k) {
		return k.row_kind == rows::free_list || k.row_kind == rows::move_last;
	}
};

std::string id_of(std::string const& name) {
	return name + "_id";
}
std::string id_bits_type(uint32_t bits) {
	return bits == 8 ? "id8" : bits == 16 ? "id16" : "id32";
}
std::string rev_name(kind const& rel, link const& lk) {
	return "rev_" + rel.name + "_" + lk.name;
}
std::string singular(std::string s) {
	if(!s.empty() && s.back() == 's')
		s.pop_back();
	return s;
}

struct out_text {
	std::string s;
	template<typename... A>
	out_text& operator()(A const&... parts) {
		((s += parts), ...);
		s += "\n";
		return *this;
	}
};

// ---- header ------------------------------------------------------------------------------------

std::string column_decl(model const& m, property const& p, std::string const& cap, std::string const& own_id) {
	switch(p.form) {
	case shape::scalar:
		if(p.name == "_index")
			return "column<" + own_id + ", " + cap + "> " + p.name + ";";
		return "column<" + m.cpp_type(p.type) + ", " + cap + "> " + p.name + ";";
	case shape::bit:
		return "bit_column<" + cap + "> " + p.name + ";";
	case shape::array:
		return "array_property<" + m.cpp_type(p.type) + ", " + cap + "> " + p.name + "; // per " + m.key_type(p.key);
	case shape::bit_array:
		return "bit_array_property<" + cap + "> " + p.name + "; // per " + m.key_type(p.key);
	case shape::list:
		return "vector_property<" + m.cpp_type(p.type) + ", " + cap + "> " + p.name + ";";
	}
	return {};
}

void emit_kind_struct(model const& m, out_text& o, kind const& k) {
	std::string const cap = std::to_string(k.capacity);
	std::string const own_id = id_of(k.name);
	o("struct ", k.name, "_kind {");
	o("\tstatic constexpr uint32_t capacity = ", cap, ";");
	if(k.row_kind != rows::keyed)
		o("\tuint32_t m_size = 0;");
	if(k.row_kind == rows::free_list)
		o("\t", own_id, " m_first_free;");
	for(auto& lk : k.links) {
		std::string tid = id_of(lk.target);
		if(lk.two_slot)
			o("\tcolumn<std::array<", tid, ", 2>, ", cap, "> ", lk.name, "; // write through the setters only");
		else
			o("\tcolumn<", tid, ", ", cap, "> ", lk.name, "; // write through the setters only");
	}
	for(auto& p : k.properties)
		o("\t", column_decl(m, p, cap, own_id));
	if(auto it = m.incoming.find(k.name); it != m.incoming.end()) {
		for(auto& in : it->second) {
			std::string rid = id_of(in.rel->name);
			if(in.lk->one_to_one)
				o("\tcolumn<", rid, ", ", cap, "> ", rev_name(*in.rel, *in.lk), "; // derived: row linking here");
			else
				o("\tindex_list_column<", rid, ", ", cap, "> ", rev_name(*in.rel, *in.lk), "; // derived: rows linking here");
		}
	}
	if(k.pair.present)
		o("\tstd::unordered_map<uint32_t, ", own_id, "> pair_map; // lookup only, never iterated");
	o("};");
	o();
}

void emit_header(model const& m, std::string const& path) {
	out_text o;
	o("// Generated from core/schema by container_gen: the data container's kinds, columns and operations.");
	o("#pragma once");
	o();
	o("#include \"core/container/columns.hpp\"");
	o("#include \"core/container/ids.hpp\"");
	o("#include \"core/container/rows.hpp\"");
	o("#include \"core/container/scratch_buffer.hpp\"");
	o("#include \"core/container_types.hpp\"");
	o();
	o("#include <array>");
	o("#include <cstdint>");
	o("#include <span>");
	o("#include <unordered_map>");
	o();
	o("namespace dcon {");
	o();
	o("// Ids of the kinds; a keyed relationship's rows are its key object's rows.");
	for(auto& k : m.t.kinds)
		if(k.row_kind != rows::keyed)
			o("using ", id_of(k.name), " = ", id_bits_type(k.id_bits), "<struct ", k.name, "_id_tag>;");
	for(auto& k : m.t.kinds)
		if(k.row_kind == rows::keyed)
			o("using ", id_of(k.name), " = ", id_of(k.key_object), ";");
	o();
	o("// Numbered array keys: key index i addresses key row i + 1.");
	for(auto& nk : m.numbered_keys)
		o("using ", nk, "_key = id32<struct ", nk, "_key_tag>;");
	o();
	o("inline constexpr uint32_t object_kind_count = ", std::to_string(std::count_if(m.t.kinds.begin(), m.t.kinds.end(), [](auto& k) { return !k.is_relationship; })), ";");
	o("inline constexpr uint32_t relationship_count = ", std::to_string(std::count_if(m.t.kinds.begin(), m.t.kinds.end(), [](auto& k) { return k.is_relationship; })), ";");
	o();
	o("namespace detail {");
	o();
	for(auto& k : m.t.kinds)
		if(k.row_kind != rows::keyed || true)
			emit_kind_struct(m, o, k);
	o("} // namespace detail");
	o();
	o("// Every kind of the game world at its fixed capacity. Columns are public and read or written");
	o("// directly through ids, except link columns, which change only through the setters so that their");
	o("// reverse index lists, reverse columns and pair maps stay consistent. Construct it on the heap.");
	o("class data_container {");
	o("public:");
	for(auto& k : m.t.kinds)
		o("\tdetail::", k.name, "_kind ", k.name, ";");
	o();
	o("\tdata_container() noexcept;");
	o("\t~data_container();");
	o("\tdata_container(data_container const&) = delete;");
	o("\tdata_container& operator=(data_container const&) = delete;");
	o();
	for(auto& k : m.t.kinds) {
		auto& sk = m.sized_by(k);
		std::string const id = id_of(k.name);
		o("\t// ", k.name);
		o("\tuint32_t ", k.name, "_size() const noexcept { return ", sk.name, ".m_size; }");
		if(sk.row_kind == rows::free_list) {
			o("\tauto ", k.name, "_range() const noexcept { return free_list_rows<", id, ">(", sk.name, "._index.rows(), ", sk.name, ".m_size); }");
			o("\tbool ", k.name, "_is_valid(", id, " id) const noexcept { return id.is_valid() && uint32_t(id.index()) < ", sk.name, ".m_size && ", sk.name, "._index[id] == id; }");
		} else {
			o("\tauto ", k.name, "_range() const noexcept { return dense_rows<", id, ">(", sk.name, ".m_size); }");
			o("\tbool ", k.name, "_is_valid(", id, " id) const noexcept { return id.is_valid() && uint32_t(id.index()) < ", sk.name, ".m_size; }");
		}
		if(k.row_kind != rows::keyed)
			o("\tbool ", k.name, "_resize(uint32_t n) noexcept; // false (nothing changed) above the capacity");
		if(!k.is_relationship)
			o("\t", id, " create_", k.name, "() noexcept; // the null id when the kind is full");
		if(model::has_delete(k))
			o("\tvoid delete_", k.name, "(", id, " id) noexcept;");
		if(k.pop_back)
			o("\tvoid pop_back_", k.name, "() noexcept;");
		if(k.name == "nation" || k.name == "province" || k.name == "pop_type" || k.name == "pop")
			o("\taligned_buffer<float> ", k.name, "_make_float_buffer() const noexcept { return make_aligned_float_buffer(", k.name, ".m_size); }");
		for(auto& lk : k.links) {
			std::string tid = id_of(lk.target);
			if(lk.two_slot) {
				o("\t", tid, " ", k.name, "_get_", lk.name, "(", id, " row, int slot) const noexcept { return ", k.name, ".", lk.name, "[row][slot]; }");
				o("\tvoid ", k.name, "_set_", lk.name, "(", id, " row, int slot, ", tid, " target) noexcept;");
			} else {
				o("\t", tid, " ", k.name, "_get_", lk.name, "(", id, " row) const noexcept { return ", k.name, ".", lk.name, "[row]; }");
				o("\tvoid ", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept;");
			}
			if(lk.one_to_one)
				o("\t", id, " ", k.name, "_of_", lk.name, "(", tid, " target) const noexcept { return ", lk.target, ".", rev_name(k, lk), "[target]; }");
			else
				o("\tstd::span<", id, " const> ", k.name, "_of_", lk.name, "(", tid, " target) const noexcept { return ", lk.target, ".", rev_name(k, lk), ".get(target); }");
			o("\tbool ", k.name, "_reset_", lk.name, "(uint32_t n) noexcept;");
		}
		if(k.row_kind != rows::keyed && k.is_relationship && !k.pair.present) {
			std::string args;
			for(auto& lk : k.links)
				args += (args.empty() ? "" : ", ") + id_of(lk.target) + " " + lk.name;
			o("\t", id, " create_", k.name, "(", args, ") noexcept;");
		}
		if(k.pair.present) {
			if(k.pair.ordered) {
				std::string args = id_of(k.links[0].target) + " " + k.links[0].name + ", " + id_of(k.links[1].target) + " " + k.links[1].name;
				o("\t", id, " create_", k.name, "(", args, ") noexcept;");
				o("\t", id, " find_", k.name, "(", args, ") const noexcept;");
				if(k.name == "core")
					o("\t", id, " create_core_if_absent(", args, ") noexcept;");
			} else {
				std::string tid = id_of(k.links[0].target);
				o("\t", id, " create_", k.name, "(", tid, " a, ", tid, " b) noexcept;");
				o("\t", id, " find_", k.name, "(", tid, " a, ", tid, " b) const noexcept;");
				o("\tvoid ", k.name, "_replace_", singular(k.links[0].name), "(", id, " row, int slot, ", tid, " target) noexcept;");
			}
		}
	}
	o("\t// Object-side names of keyed links, where the link name is unique among the object's keyed links");
	for(auto& [key, rels] : m.keyed_by) {
		std::map<std::string, int> uses;
		for(auto r : rels)
			++uses[r->links[0].name];
		for(auto r : rels) {
			auto& lk = r->links[0];
			if(uses[lk.name] != 1)
				continue;
			std::string const kid = id_of(key), tid = id_of(lk.target);
			o("\t", tid, " ", key, "_get_", lk.name, "(", kid, " id) const noexcept { return ", r->name, ".", lk.name, "[id]; }");
			o("\tvoid ", key, "_set_", lk.name, "(", kid, " id, ", tid, " target) noexcept { ", r->name, "_set_", lk.name, "(id, target); }");
		}
	}
	// Object-side names that come from the relationship rather than from its link.
	o("\tnation_id national_identity_get_holder(national_identity_id id) const noexcept { return identity_holder.nation[id]; }");
	o("\tvoid national_identity_set_holder(national_identity_id id, nation_id target) noexcept { identity_holder_set_nation(id, target); }");
	o("\t// creation on keyed relationships");
	o("\trebellion_within_id try_create_rebellion_within(rebel_faction_id key, nation_id ruler) noexcept;");
	o("\tpop_rebellion_membership_id try_create_pop_rebellion_membership(pop_id key, rebel_faction_id target) noexcept;");
	o("\tmovement_within_id try_create_movement_within(movement_id key, nation_id target) noexcept;");
	o("\tpop_movement_membership_id try_create_pop_movement_membership(pop_id key, movement_id target) noexcept;");
	o("\tidentity_holder_id try_create_identity_holder(nation_id target, national_identity_id key) noexcept;");
	o("\tpeace_offer_item_id force_create_peace_offer_item(peace_offer_id target, wargoal_id key) noexcept;");
	o();
	o("private:");
	for(auto& k : m.t.kinds) {
		if(k.row_kind == rows::keyed)
			continue;
		std::string const id = id_of(k.name);
		o("\tvoid ", k.name, "_zero_row(uint32_t index) noexcept;");
		if(model::has_delete(k))
			o("\tvoid ", k.name, "_cascade(", id, " id) noexcept;");
		if(k.row_kind == rows::move_last)
			o("\tvoid ", k.name, "_move_last_into(", id, " hole, ", id, " last) noexcept;");
		if(k.pair.present) {
			o("\tuint32_t ", k.name, "_key_of(", id, " row) const noexcept;");
			o("\tvoid ", k.name, "_erase_key(", id, " row) noexcept;");
		}
	}
	o("};");
	o();
	o("} // namespace dcon");
	std::ofstream(path) << o.s;
}

// ---- implementation ----------------------------------------------------------------------------

// Zero one row of every column the kind owns (not `_index`, not reverse lists it owns as a target).
void emit_zero_row(model const&, out_text& o, kind const& k) {
	o("void data_container::", k.name, "_zero_row(uint32_t index) noexcept {");
	bool any = false;
	for(auto& p : k.properties) {
		if(p.name == "_index")
			continue;
		any = true;
		if(p.form == shape::list)
			o("\t", k.name, ".", p.name, ".release_rows(index, 1);");
		else
			o("\t", k.name, ".", p.name, ".zero_rows(index, 1);");
	}
	if(!any)
		o("\t(void)index;");
	o("}");
	o();
}

std::string key_expr(kind const& k, std::string const& row) {
	if(k.pair.ordered) {
		return "(uint32_t(" + k.name + "." + k.pair.high + "[" + row + "].value) << " + std::to_string(k.pair.shift) + ") | uint32_t(" + k.name + "." + k.pair.low + "[" + row + "].value)";
	}
	auto& l = k.links[0].name;
	return "(uint32_t(" + k.name + "." + l + "[" + row + "][1].value) << " + std::to_string(k.pair.shift) + ") | uint32_t(" + k.name + "." + l + "[" + row + "][0].value)";
}

void emit_setters(model const& m, out_text& o, kind const& k) {
	auto& sk = m.sized_by(k);
	std::string const id = id_of(k.name);
	for(auto& lk : k.links) {
		std::string const tid = id_of(lk.target);
		std::string const rev = lk.target + "." + rev_name(k, lk);
		std::string const col = k.name + "." + lk.name;
		if(lk.two_slot) {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, int slot, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row][slot];");
			o("\tif(old)");
			o("\t\tdetail::list_remove_one_from_back(", rev, ", old, row);");
			o("\tif(target)");
			o("\t\t", rev, ".push_back(target, row);");
			o("\t", col, "[row][slot] = target;");
			o("}");
		} else if(lk.one_to_one) {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row];");
			o("\tif(old)");
			o("\t\t", rev, "[old] = ", id, "();");
			o("\tif(!target) {");
			o("\t\t", col, "[row] = ", tid, "();");
			o("\t\treturn;");
			o("\t}");
			o("\tif(", id, " const other = ", rev, "[target]; other)");
			o("\t\t", col, "[other] = ", tid, "();");
			o("\t", rev, "[target] = row;");
			o("\t", col, "[row] = target;");
			o("}");
		} else {
			o("void data_container::", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept {");
			o("\t", tid, " const old = ", col, "[row];");
			o("\tif(old)");
			o("\t\tdetail::list_remove_first(", rev, ", old, row);");
			o("\tif(target)");
			o("\t\t", rev, ".push_back(target, row);");
			o("\t", col, "[row] = target;");
			o("}");
		}
		o();
		// Reset on shrink: n is the new size of the kind (or 0 from the target's resize).
		o("bool data_container::", k.name, "_reset_", lk.name, "(uint32_t n) noexcept {");
		o("\tif(n > ", std::to_string(sk.capacity), ")");
		o("\t\treturn false;");
		o("\tif(n >= ", sk.name, ".m_size)");
		o("\t\treturn true;");
		o("\t", col, ".zero_rows(0, ", sk.name, ".m_size);");
		if(lk.one_to_one)
			o("\t", rev, ".zero_rows(0, ", std::to_string(m.get(lk.target).capacity), ");");
		else
			o("\t", rev, ".release_rows(0, ", std::to_string(m.get(lk.target).capacity), ");");
		if(k.pair.present)
			o("\t", k.name, ".pair_map.clear();");
		o("\treturn true;");
		o("}");
		o();
	}
}

// Deletes or unlinks every row that links to `x` of object kind `k` (the second half of a cascade).
void emit_incoming_cascade(model const& m, out_text& o, kind const& k, std::string const& x) {
	auto it = m.incoming.find(k.name);
	if(it == m.incoming.end())
		return;
	for(auto& in : it->second) {
		auto& rel = *in.rel;
		auto& lk = *in.lk;
		std::string const rid = id_of(rel.name);
		std::string const rev = k.name + "." + rev_name(rel, lk);
		if(lk.one_to_one) {
			o("\tif(", rid, " const r = ", rev, "[", x, "]; r)");
			o("\t\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
			continue;
		}
		o("\t{");
		o("\t\tdetail::id_copy<", rid, "> rows(", rev, ".get(", x, "));");
		if(rel.row_kind == rows::keyed) {
			o("\t\tfor(auto r : rows.items())");
			o("\t\t\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
		} else if(rel.row_kind == rows::free_list) {
			o("\t\tfor(auto r : rows.items())");
			o("\t\t\tdelete_", rel.name, "(r);");
		} else if(rel.row_kind == rows::move_last) {
			o("\t\trows.sort_descending_unique();");
			o("\t\tfor(auto r : rows.items())");
			o("\t\t\tdelete_", rel.name, "(r);");
		} else {
			// Rows that are never deleted are unlinked instead.
			o("\t\tfor(auto r : rows.items())");
			o("\t\t\t", rel.name, "_set_", lk.name, "(r, ", id_of(k.name), "());");
		}
		o("\t}");
	}
}

void emit_cascade(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	o("void data_container::", k.name, "_cascade(", id, " x) noexcept {");
	// Links this row holds: its own (relationships with rows) or those of relationships keyed by it.
	for(auto& lk : k.links) {
		if(lk.two_slot) {
			o("\t", k.name, "_set_", lk.name, "(x, 0, ", id_of(lk.target), "());");
			o("\t", k.name, "_set_", lk.name, "(x, 1, ", id_of(lk.target), "());");
		} else {
			o("\t", k.name, "_set_", lk.name, "(x, ", id_of(lk.target), "());");
		}
	}
	if(auto it = m.keyed_by.find(k.name); it != m.keyed_by.end())
		for(auto rel : it->second)
			o("\t", rel->name, "_set_", rel->links[0].name, "(x, ", id_of(rel->links[0].target), "());");
	emit_incoming_cascade(m, o, k, "x");
	o("}");
	o();
}

void emit_move_last(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	o("void data_container::", k.name, "_move_last_into(", id, " hole, ", id, " last) noexcept {");
	o("\tuint32_t const from = uint32_t(last.index());");
	o("\tuint32_t const to = uint32_t(hole.index());");
	// Links held by the moving row.
	auto held = [&](kind const& rel, link const& lk) {
		std::string const col = rel.name + "." + lk.name;
		std::string const rev = lk.target + "." + rev_name(rel, lk);
		if(lk.two_slot) {
			o("\tfor(int slot = 0; slot < 2; ++slot) {");
			o("\t\tif(auto t = ", col, "[last][slot]; t)");
			o("\t\t\tdetail::list_replace_first(", rev, ", t, last, hole);");
			o("\t}");
		} else if(lk.one_to_one) {
			o("\tif(auto t = ", col, "[last]; t)");
			o("\t\t", rev, "[t] = hole;");
		} else {
			o("\tif(auto t = ", col, "[last]; t)");
			o("\t\tdetail::list_replace_first(", rev, ", t, last, hole);");
		}
		o("\t", col, ".move_row(from, to);");
	};
	for(auto& lk : k.links)
		held(k, lk);
	if(auto it = m.keyed_by.find(k.name); it != m.keyed_by.end())
		for(auto rel : it->second)
			held(*rel, rel->links[0]);
	// Rows of other relationships that link to the moving object.
	if(auto it = m.incoming.find(k.name); it != m.incoming.end()) {
		for(auto& in : it->second) {
			auto& rel = *in.rel;
			auto& lk = *in.lk;
			std::string const rev = k.name + "." + rev_name(rel, lk);
			std::string const col = rel.name + "." + lk.name;
			if(lk.one_to_one) {
				o("\tif(auto r = ", rev, "[last]; r)");
				o("\t\t", col, "[r] = hole;");
				o("\t", rev, ".move_row(from, to);");
			} else {
				o("\tfor(auto r : ", rev, ".get(last)) {");
				if(lk.two_slot) {
					o("\t\tfor(int slot = 0; slot < 2; ++slot)");
					o("\t\t\tif(", col, "[r][slot] == last)");
					o("\t\t\t\t", col, "[r][slot] = hole;");
				} else {
					o("\t\t", col, "[r] = hole;");
				}
				o("\t}");
				o("\t", rev, ".move_row(from, to);");
			}
		}
	}
	for(auto& p : k.properties)
		o("\t", k.name, ".", p.name, ".move_row(from, to);");
	if(k.pair.present)
		o("\t", k.name, ".pair_map[", k.name, "_key_of(hole)] = hole;");
	o("}");
	o();
}

void emit_delete(model const& m, out_text& o, kind const& k) {
	(void)m;
	std::string const id = id_of(k.name);
	o("void data_container::delete_", k.name, "(", id, " id) noexcept {");
	if(k.row_kind == rows::free_list) {
		o("\t// Ids not in use are ignored, so a stale id cannot corrupt the free list.");
		o("\tif(!", k.name, "_is_valid(id))");
		o("\t\treturn;");
		o("\tfree_list_give_back(", k.name, "._index.rows(), ", k.name, ".m_first_free, ", k.name, ".m_size, id);");
		o("\t", k.name, "_cascade(id);");
		o("\t", k.name, "_zero_row(uint32_t(id.index()));");
	} else {
		o("\tuint32_t const count = ", k.name, ".m_size;");
		o("\tif(!id.is_valid() || uint32_t(id.index()) >= count)");
		o("\t\treturn;");
		if(k.pair.present)
			o("\t", k.name, "_erase_key(id);");
		o("\t", k.name, "_cascade(id);");
		o("\t// The cascade may itself have deleted rows of this kind; take the last row now.");
		o("\tuint32_t const last_index = ", k.name, ".m_size - 1;");
		o("\tif(uint32_t(id.index()) == last_index) {");
		o("\t\t", k.name, "_zero_row(last_index);");
		o("\t} else {");
		if(k.pair.present)
			o("\t\t", k.name, "_erase_key(", id, "::from_index(int32_t(last_index)));");
		o("\t\t", k.name, "_zero_row(uint32_t(id.index()));");
		o("\t\t", k.name, "_move_last_into(id, ", id, "::from_index(int32_t(last_index)));");
		o("\t}");
		o("\t--", k.name, ".m_size;");
	}
	o("}");
	o();
}

void emit_resize(model const& m, out_text& o, kind const& k) {
	std::string const id = id_of(k.name);
	o("bool data_container::", k.name, "_resize(uint32_t n) noexcept {");
	o("\tif(n > ", std::to_string(k.capacity), ")");
	o("\t\treturn false;");
	o("\tuint32_t const old = ", k.name, ".m_size;");
	o("\tif(n < old) {");
	o("\t\tfor(uint32_t i = n; i < old; ++i)");
	o("\t\t\t", k.name, "_zero_row(i);");
	for(auto& lk : k.links)
		o("\t\t", k.name, "_reset_", lk.name, "(n);");
	if(auto it = m.keyed_by.find(k.name); it != m.keyed_by.end())
		for(auto rel : it->second)
			o("\t\t", rel->name, "_reset_", rel->links[0].name, "(n);");
	if(auto it = m.incoming.find(k.name); it != m.incoming.end())
		for(auto& in : it->second)
			o("\t\t", in.rel->name, "_reset_", in.lk->name, "(0);");
	if(k.name == "nation")
		o("\t\tnation_adjacency_resize(0);");
	o("\t}");
	if(k.row_kind == rows::free_list)
		o("\tfree_list_rebuild(", k.name, "._index.rows(), ", std::to_string(k.capacity), ", old, n, ", k.name, ".m_first_free);");
	o("\t", k.name, ".m_size = n;");
	o("\treturn true;");
	o("}");
	o();
}

void emit_create(model const& m, out_text& o, kind const& k) {
	(void)m;
	std::string const id = id_of(k.name);
	// Own-row relationships whose creation at capacity is an internal failure.
	bool const fatal_when_full = k.name == "war_participant" || k.name == "state_building_construction";
	auto take_row = [&](std::string const& indent) {
		if(k.row_kind == rows::free_list) {
			o(indent, id, " const id = free_list_take(", k.name, "._index.rows(), ", k.name, ".m_first_free, ", k.name, ".m_size);");
			if(fatal_when_full) {
				o(indent, "if(!id)");
				o(indent, "\tfatal_error(\"Fatal assert\", \"", k.name, ": no room left for another row\");");
			}
		} else {
			o(indent, "if(", k.name, ".m_size >= ", std::to_string(k.capacity), ")");
			if(fatal_when_full)
				o(indent, "\tfatal_error(\"Fatal assert\", \"", k.name, ": no room left for another row\");");
			else
				o(indent, "\treturn ", id, "();");
			o(indent, id, " const id = ", id, "::from_index(int32_t(", k.name, ".m_size));");
			o(indent, "++", k.name, ".m_size;");
		}
	};
	if(!k.is_relationship) {
		o(id, " data_container::create_", k.name, "() noexcept {");
		take_row("\t");
		o("\treturn id;");
		o("}");
		o();
		return;
	}
	if(!k.pair.present) {
		std::string args;
		for(auto& lk : k.links)
			args += (args.empty() ? "" : ", ") + id_of(lk.target) + " " + lk.name;
		o(id, " data_container::create_", k.name, "(", args, ") noexcept {");
		take_row("\t");
		for(auto& lk : k.links)
			o("\t", k.name, "_set_", lk.name, "(id, ", lk.name, ");");
		o("\treturn id;");
		o("}");
		o();
		return;
	}
	std::string const shift = std::to_string(k.pair.shift);
	if(k.pair.ordered) {
		auto& a = k.links[0];
		auto& b = k.links[1];
		std::string const args = id_of(a.target) + " " + a.name + ", " + id_of(b.target) + " " + b.name;
		std::string const key = "(uint32_t(" + k.pair.high + ".value) << " + shift + ") | uint32_t(" + k.pair.low + ".value)";
		o(id, " data_container::find_", k.name, "(", args, ") const noexcept {");
		o("\tauto it = ", k.name, ".pair_map.find(", key, ");");
		o("\treturn it == ", k.name, ".pair_map.end() ? ", id, "() : it->second;");
		o("}");
		o();
		o(id, " data_container::create_", k.name, "(", args, ") noexcept {");
		o("\tuint32_t const key = ", key, ";");
		o("\tif(auto it = ", k.name, ".pair_map.find(key); it != ", k.name, ".pair_map.end())");
		o("\t\tdelete_", k.name, "(it->second);");
		take_row("\t");
		o("\t", k.name, ".pair_map[key] = id;");
		o("\t", k.name, "_set_", a.name, "(id, ", a.name, ");");
		o("\t", k.name, "_set_", b.name, "(id, ", b.name, ");");
		o("\treturn id;");
		o("}");
		o();
		if(k.name == "core") {
			o(id, " data_container::create_core_if_absent(", args, ") noexcept {");
			o("\tif(!", a.name, " || !", b.name, ")");
			o("\t\treturn ", id, "();");
			o("\tuint32_t const key = ", key, ";");
			o("\tif(", k.name, ".pair_map.find(key) != ", k.name, ".pair_map.end())");
			o("\t\treturn ", id, "();");
			take_row("\t");
			o("\t", k.name, "_set_", a.name, "(id, ", a.name, ");");
			o("\t", k.name, "_set_", b.name, "(id, ", b.name, ");");
			o("\t", k.name, ".pair_map[key] = id;");
			o("\treturn id;");
			o("}");
			o();
		}
	} else {
		auto& l = k.links[0];
		std::string const tid = id_of(l.target);
		std::string const key = "(uint32_t(hi.value) << " + shift + ") | uint32_t(lo.value)";
		o(id, " data_container::find_", k.name, "(", tid, " a, ", tid, " b) const noexcept {");
		o("\t", tid, " const lo = a < b ? a : b;");
		o("\t", tid, " const hi = a < b ? b : a;");
		o("\tauto it = ", k.name, ".pair_map.find(", key, ");");
		o("\treturn it == ", k.name, ".pair_map.end() ? ", id, "() : it->second;");
		o("}");
		o();
		o(id, " data_container::create_", k.name, "(", tid, " a, ", tid, " b) noexcept {");
		o("\t", tid, " const lo = a < b ? a : b;");
		o("\t", tid, " const hi = a < b ? b : a;");
		o("\tuint32_t const key = ", key, ";");
		o("\tif(auto it = ", k.name, ".pair_map.find(key); it != ", k.name, ".pair_map.end())");
		o("\t\tdelete_", k.name, "(it->second);");
		take_row("\t");
		o("\t", k.name, ".pair_map[key] = id;");
		o("\t", k.name, "_set_", l.name, "(id, 0, lo);");
		o("\t", k.name, "_set_", l.name, "(id, 1, hi);");
		o("\treturn id;");
		o("}");
		o();
		o("void data_container::", k.name, "_replace_", singular(l.name), "(", id, " row, int slot, ", tid, " target) noexcept {");
		o("\tif(!target) {");
		o("\t\tdelete_", k.name, "(row);");
		o("\t\treturn;");
		o("\t}");
		o("\t", k.name, "_erase_key(row);");
		o("\t", k.name, "_set_", l.name, "(row, slot, target);");
		o("\tauto& ends = ", k.name, ".", l.name, "[row];");
		o("\tif(ends[1] < ends[0])");
		o("\t\tstd::swap(ends[0], ends[1]);");
		o("\tuint32_t const key = ", k.name, "_key_of(row);");
		o("\tif(auto it = ", k.name, ".pair_map.find(key); it != ", k.name, ".pair_map.end() && it->second != row) {");
		o("\t\t// Deleting the other row moves the last row into its place; that may be this row.");
		o("\t\t", id, " const other = it->second;");
		o("\t\tbool const row_is_last = row.value == ", k.name, ".m_size;");
		o("\t\tdelete_", k.name, "(other);");
		o("\t\tif(row_is_last)");
		o("\t\t\trow = other;");
		o("\t}");
		o("\t", k.name, ".pair_map[key] = row;");
		o("}");
		o();
	}
	o("uint32_t data_container::", k.name, "_key_of(", id, " row) const noexcept {");
	o("\treturn ", key_expr(k, "row"), ";");
	o("}");
	o();
	o("void data_container::", k.name, "_erase_key(", id, " row) noexcept {");
	o("\tif(auto it = ", k.name, ".pair_map.find(", k.name, "_key_of(row)); it != ", k.name, ".pair_map.end() && it->second == row)");
	o("\t\t", k.name, ".pair_map.erase(it);");
	o("}");
	o();
}

void emit_pop_back(out_text& o, kind const& k) {
	o("void data_container::pop_back_", k.name, "() noexcept {");
	o("\tif(", k.name, ".m_size == 0)");
	o("\t\treturn;");
	o("\t", k.name, "_zero_row(", k.name, ".m_size - 1);");
	o("\t--", k.name, ".m_size;");
	o("}");
	o();
}

void emit_constructor(model const& m, out_text& o) {
	o("data_container::data_container() noexcept {");
	for(auto& k : m.t.kinds) {
		if(k.row_kind == rows::free_list)
			o("\tfree_list_build(", k.name, "._index.rows(), ", std::to_string(k.capacity), ", ", k.name, ".m_first_free);");
		if(k.pair.present) {
			o("\t", k.name, ".pair_map.max_load_factor(0.8f);");
			o("\t", k.name, ".pair_map.reserve(", std::to_string(k.capacity), ");");
		}
	}
	o("}");
	o();
	o("data_container::~data_container() = default;");
	o();
}

void emit_try_create(out_text& o) {
	struct entry {
		char const* rel;
		char const* key;
		char const* link;
		char const* target;
		bool target_first;
	};
	entry const entries[] = {
		{"rebellion_within", "rebel_faction", "ruler", "nation", false},
		{"pop_rebellion_membership", "pop", "rebel_faction", "rebel_faction", false},
		{"movement_within", "movement", "nation", "nation", false},
		{"pop_movement_membership", "pop", "movement", "movement", false},
		{"identity_holder", "national_identity", "nation", "nation", true},
	};
	for(auto& e : entries) {
		std::string rid = std::string(e.rel) + "_id";
		std::string kid = std::string(e.key) + "_id";
		std::string tid = std::string(e.target) + "_id";
		std::string args = e.target_first ? tid + " target, " + kid + " key" : kid + " key, " + tid + " target";
		o(rid, " data_container::try_create_", e.rel, "(", args, ") noexcept {");
		o("\tif(!key || !target)");
		o("\t\treturn ", rid, "();");
		// Every refusal comes before the key object is grown, so a refused call changes nothing.
		if(e.target_first) {
			o("\tif(", e.target, ".rev_", e.rel, "_", e.link, "[target])");
			o("\t\treturn ", rid, "();");
		}
		o("\tif(uint32_t(key.index()) < ", e.key, ".m_size) {");
		o("\t\tif(", e.rel, ".", e.link, "[key])");
		o("\t\t\treturn ", rid, "();");
		o("\t} else if(!", e.key, "_resize(uint32_t(key.value))) {");
		o("\t\treturn ", rid, "();");
		o("\t}");
		o("\t", e.rel, "_set_", e.link, "(key, target);");
		o("\treturn key;");
		o("}");
		o();
	}
	o("peace_offer_item_id data_container::force_create_peace_offer_item(peace_offer_id target, wargoal_id key) noexcept {");
	// A null key would shrink the wargoals to nothing and write the null row's link.
	o("\tif(!key)");
	o("\t\treturn peace_offer_item_id();");
	o("\tif(uint32_t(key.index()) >= wargoal.m_size && !wargoal_resize(uint32_t(key.value)))");
	o("\t\treturn peace_offer_item_id();");
	o("\tpeace_offer_item_set_peace_offer(key, target);");
	o("\treturn key;");
	o("}");
	o();
}

void emit_implementation(model const& m, std::string const& dir) {
	size_t const n = m.t.kinds.size();
	for(size_t f = 0; f < implementation_files; ++f) {
		out_text o;
		o("// Generated from core/schema by container_gen: container operations, part ", std::to_string(f + 1), ".");
		o("#include \"core/data_container.hpp\"");
		o("#include \"core/data_container_support.hpp\"");
		o();
		o("#include <utility>");
		o();
		o("namespace dcon {");
		o();
		if(f == 0) {
			emit_constructor(m, o);
			emit_try_create(o);
		}
		for(size_t i = f * n / implementation_files; i < (f + 1) * n / implementation_files; ++i) {
			auto& k = m.t.kinds[i];
			emit_setters(m, o, k);
			if(k.row_kind == rows::keyed)
				continue;
			emit_zero_row(m, o, k);
			emit_resize(m, o, k);
			emit_create(m, o, k);
			if(model::has_delete(k)) {
				emit_cascade(m, o, k);
				emit_delete(m, o, k);
			}
			if(k.row_kind == rows::move_last)
				emit_move_last(m, o, k);
			if(k.pop_back)
				emit_pop_back(o, k);
		}
		o("} // namespace dcon");
		std::string const path = dir + "/data_container_part" + std::to_string(f + 1) + ".cpp";
		// Leave unchanged files alone so that their objects are not rebuilt.
		std::ifstream existing(path);
		std::stringstream old;
		old << existing.rdbuf();
		if(!existing || old.str() != o.s)
			std::ofstream(path) << o.s;
	}
}

} // namespace

int main(int argc, char** argv) {
	if(argc != 3) {
		std::fprintf(stderr, "usage: container_gen <schema folder> <output folder>\n");
		return 2;
	}
	schema::table t;
	std::string errors;
	if(!schema::read_table(argv[1], t, errors)) {
		std::fprintf(stderr, "%s", errors.c_str());
		return 1;
	}
	model m(t);
	std::string const dir = argv[2];
	std::string const header = dir + "/data_container_generated.hpp";
	std::string const tmp = header + ".new";
	emit_header(m, tmp);
	{
		std::ifstream a(tmp), b(header);
		std::stringstream sa, sb;
		sa << a.rdbuf();
		sb << b.rdbuf();
		if(!b || sa.str() != sb.str())
			std::rename(tmp.c_str(), header.c_str());
		else
			std::remove(tmp.c_str());
	}
	emit_implementation(m, dir);
	return 0;
}
