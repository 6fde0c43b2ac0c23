// Emits the ids header and the container header: kinds, typed columns, accessors, declarations.
#include "model.hpp"

#include <algorithm>

namespace container_gen {

namespace {

// A width other than 8 or 16, zero included, falls through to id32, so a mistyped width gives a
// wider id and no error.
std::string id_bits_type(uint32_t bits) {
	return bits == 8 ? "id8" : bits == 16 ? "id16" : "id32";
}

// Builds one member declaration without indentation; the caller adds the tab. Each form places the
// row id type and the capacity in its template arguments, so a column can be indexed only by the
// id type named here.
std::string column_decl(model const& m, property const& p, std::string const& cap, std::string const& own_id) {
	switch(p.form) {
	case shape::scalar:
		// The `_index` column stores ids of its own kind, whatever type the property gives: the
		// emitted validity test compares `_index[id]` with `id`.
		if(p.name == "_index")
			return "column<" + own_id + ", " + own_id + ", " + cap + "> " + p.name + ";";
		return "column<" + m.cpp_type(p.type) + ", " + own_id + ", " + cap + "> " + p.name + ";";
	case shape::bit:
		return "bit_column<" + own_id + ", " + cap + "> " + p.name + ";";
	case shape::array:
		return "array_property<" + m.cpp_type(p.type) + ", " + own_id + ", " + m.key_type(p.key) + ", " + cap + "> " + p.name + ";";
	case shape::bit_array:
		return "bit_array_property<" + own_id + ", " + m.key_type(p.key) + ", " + cap + "> " + p.name + ";";
	case shape::list:
		return "vector_property<" + m.cpp_type(p.type) + ", " + own_id + ", " + cap + "> " + p.name + ";";
	}
	// A form without a case above yields an empty string, which the caller would emit as a line
	// holding only a tab.
	return {};
}

void emit_kind_struct(model const& m, out_text& o, kind const& k) {
	std::string const cap = std::to_string(k.capacity);
	std::string const own_id = id_of(k.name);
	o("struct ", k.name, "_kind {");
	o("\tstatic constexpr uint32_t capacity = ", cap, ";");
	// A keyed relationship has no row count of its own; code that needs one must go through
	// `sized_by`, as emit_kind_members does.
	if(k.row_kind != rows::keyed)
		o("\tuint32_t m_size = 0;");
	if(k.row_kind == rows::free_list)
		o("\t", own_id, " m_first_free;");
	// Link columns are wrapped in owned_by_container because each link is stored twice, here and
	// in the target's reverse column, and a direct write would change only one side.
	for(auto& lk : k.links) {
		std::string tid = id_of(lk.target);
		if(lk.two_slot)
			o("\towned_by_container<column<std::array<", tid, ", 2>, ", own_id, ", ", cap, ">> ", lk.name, ";");
		else
			o("\towned_by_container<column<", tid, ", ", own_id, ", ", cap, ">> ", lk.name, ";");
	}
	for(auto& p : k.properties)
		o("\t", column_decl(m, p, cap, own_id));
	// Reverse columns are placed in the target's struct and indexed by the target's id, while
	// their entries are ids of the relationship. A one-to-one link needs a single id per target,
	// other links a list.
	if(auto it = m.incoming.find(k.name); it != m.incoming.end()) {
		for(auto& in : it->second) {
			std::string rid = id_of(in.rel->name);
			if(in.lk->one_to_one)
				o("\towned_by_container<column<", rid, ", ", own_id, ", ", cap, ">> ", rev_name(*in.rel, *in.lk), "; // row linking here");
			else
				o("\towned_by_container<index_list_column<", rid, ", ", own_id, ", ", cap, ">> ", rev_name(*in.rel, *in.lk), "; // rows linking here");
		}
	}
	if(k.pair.present)
		o("\tpair_key_map<", own_id, ", ", cap, "> pair_map; // lookup only, never iterated");
	o("};");
	o();
}

// Joins the links in schema order as "type name" pairs, with a comma before each one but the
// first. Declarations made with it must match the parameter order that emit_create builds from the
// same links.
std::string link_args(kind const& k) {
	std::string args;
	for(auto& lk : k.links)
		args += (args.empty() ? "" : ", ") + id_of(lk.target) + " " + lk.name;
	return args;
}

// Declares the public operations of one kind and defines the short ones inline. The other bodies
// come from emit_operations under their own conditions, so a condition or signature changed here
// must be changed there too.
void emit_kind_members(model const& m, out_text& o, kind const& k) {
	auto& sk = m.sized_by(k);
	std::string const id = id_of(k.name);
	o("\t// ", k.name);
	o("\tuint32_t ", k.name, "_size() const noexcept { return ", sk.name, ".m_size; }");
	// In a free-list kind, rows below `m_size` may be unused, so being in range is not enough.
	// With `m_size` 5 and row 2 free, index 2 passes the range test and is rejected by the
	// `_index` comparison, which has to come last because it reads the column.
	if(sk.row_kind == rows::free_list) {
		o("\tauto ", k.name, "_range() const noexcept { return free_list_rows<", id, ">(", sk.name, "._index.rows(), ", sk.name, ".m_size); }");
		o("\tbool ", k.name, "_is_valid(", id, " id) const noexcept { return id.is_valid() && uint32_t(id.index()) < ", sk.name, ".m_size && ", sk.name, "._index[id] == id; }");
	} else {
		// Dense rows have no holes: with `m_size` 3, indexes 0 to 2 are valid and 3 is not.
		o("\tauto ", k.name, "_range() const noexcept { return dense_rows<", id, ">(", sk.name, ".m_size); }");
		o("\tbool ", k.name, "_is_valid(", id, " id) const noexcept { return id.is_valid() && uint32_t(id.index()) < ", sk.name, ".m_size; }");
	}
	// Keyed rows grow and shrink with their key object, so they get no resize of their own.
	if(k.row_kind != rows::keyed)
		o("\t[[nodiscard]] bool ", k.name, "_resize(uint32_t n) noexcept; // false (nothing changed) above the capacity");
	if(!k.is_relationship)
		o("\t", id, " create_", k.name, "() noexcept; // the null id when the kind is full");
	if(model::has_delete(k))
		o("\tvoid delete_", k.name, "(", id, " id) noexcept;");
	if(k.flags.pop_back)
		o("\tvoid pop_back_", k.name, "() noexcept;");
	// The replays check nothing themselves, so `_deletions_fit` has to accept the moves first. For
	// 10 rows, deleting row 3 and then row 8 gives the moves (3, 9) and (8, 8): `last` must count
	// down by one from size - 1, and no hole may lie above its `last`.
	if(k.flags.deferred_delete) {
		o("\t// Deletions made as a batch: each move is the hole of one deletion and the table's last row at its");
		o("\t// turn (the hole itself when it is the last), in their order. The units of both replays share no");
		o("\t// memory and may run at the same time; end_deletions then drops the rows. Together they leave what");
		o("\t// delete_", k.name, " of each hole in turn leaves.");
		o("\t[[nodiscard]] bool ", k.name, "_deletions_fit(std::span<row_move const> moves) const noexcept;");
		o("\t// One unit per scalar, bit and list property and per key of each array property.");
		// Three scalar properties and one array of 4 keys make 3 + 4 = 7 units. Unit 5 is past the
		// three fixed ones, so it becomes 5 - 3 = 2 and replays key row 3.
		o("\tuint32_t ", k.name, "_property_units() const noexcept;");
		o("\tvoid ", k.name, "_replay_deletions(uint32_t unit, std::span<row_move const> moves) noexcept;");
		o("\t// One unit per relationship whose links the deletions undo (one for all when a deletion they");
		o("\t// cascade to reaches further).");
		o("\tuint32_t ", k.name, "_link_units() const noexcept;");
		o("\tvoid ", k.name, "_replay_link_deletions(uint32_t unit, std::span<row_move const> moves) noexcept;");
		o("\tvoid ", k.name, "_end_deletions(std::span<row_move const> moves) noexcept;");
	}
	// The buffer is sized from the kind's own `m_size`, so this flag needs a kind that is not
	// keyed.
	if(k.flags.float_buffer)
		o("\taligned_buffer<float, ", id, "> ", k.name, "_make_float_buffer() const noexcept { return make_aligned_float_buffer<", id, ">(", k.name, ".m_size); }");
	for(auto& lk : k.links) {
		std::string tid = id_of(lk.target);
		if(lk.two_slot) {
			o("\t", tid, " ", k.name, "_get_", lk.name, "(", id, " row, int slot) const noexcept { return ", k.name, ".", lk.name, "[row][slot]; }");
			o("\tvoid ", k.name, "_set_", lk.name, "(", id, " row, int slot, ", tid, " target) noexcept;");
		} else {
			o("\t", tid, " ", k.name, "_get_", lk.name, "(", id, " row) const noexcept { return ", k.name, ".", lk.name, "[row]; }");
			o("\tvoid ", k.name, "_set_", lk.name, "(", id, " row, ", tid, " target) noexcept;");
		}
		// The reverse lookup reads the target's struct. The list form returns a view of the live
		// index list, so a caller that relinks or deletes rows while walking it must copy the ids
		// first, as the emitted cascades do.
		if(lk.one_to_one)
			o("\t", id, " ", k.name, "_of_", lk.name, "(", tid, " target) const noexcept { return ", lk.target, ".", rev_name(k, lk), "[target]; }");
		else
			o("\tstd::span<", id, " const> ", k.name, "_of_", lk.name, "(", tid, " target) const noexcept { return ", lk.target, ".", rev_name(k, lk), ".get(target); }");
		// A shrink clears every link of the relationship, not just those of the dropped rows:
		// going from 10 rows to 6 empties all ten. When n is at least the current size, nothing
		// changes and the result is true.
		o("\t[[nodiscard]] bool ", k.name, "_reset_", lk.name, "(uint32_t n) noexcept;");
	}
	if(!k.links.empty()) {
		o("\t// After the link columns were filled directly (the record stream reader): rebuilds the reverse");
		o("\t// columns, index lists and pair map from them. False, with every link emptied, when a target");
		o("\t// would be named by more rows than its index list holds.");
		o("\t[[nodiscard]] bool ", k.name, "_rebuild_links() noexcept;");
	}
	if(k.row_kind != rows::keyed && k.is_relationship && !k.pair.present)
		o("\t", id, " create_", k.name, "(", link_args(k), ") noexcept;");
	// An ordered pair has two links, and swapping their targets makes a different key. An
	// unordered pair has one two-slot link whose ends are sorted first: values 5 and 3 give low 3
	// and high 5 in either argument order, so both find the same row.
	if(k.pair.present) {
		if(k.pair.ordered) {
			std::string args = link_args(k);
			o("\t", id, " create_", k.name, "(", args, ") noexcept;");
			o("\t", id, " find_", k.name, "(", args, ") const noexcept;");
			// Returns the null id when the pair already exists or an end is null, where the plain
			// create deletes the existing row and makes a new one.
			if(k.flags.create_if_absent)
				o("\t", id, " create_", k.name, "_if_absent(", args, ") noexcept;");
		} else {
			std::string tid = id_of(k.links[0].target);
			o("\t", id, " create_", k.name, "(", tid, " a, ", tid, " b) noexcept;");
			o("\t", id, " find_", k.name, "(", tid, " a, ", tid, " b) const noexcept;");
			// A null target deletes the row. Otherwise the ends are sorted again, so the new
			// target may land in the other slot, and another row that already names the resulting
			// pair is deleted.
			o("\tvoid ", k.name, "_replace_", singular(k.links[0].name), "(", id, " row, int slot, ", tid, " target) noexcept;");
		}
	}
	// Bodies for these two are emitted only for keyed relationships. The try form refuses null
	// ids, a key that is already linked and, for a one-to-one link, a target already taken; the
	// force form refuses a null key but replaces existing links.
	if(k.flags.try_create || k.flags.force_create) {
		auto& lk = k.links[0];
		std::string const key = id_of(k.key_object) + " key", target = id_of(lk.target) + " target";
		if(k.flags.try_create)
			o("\t", id, " try_create_", k.name, "(", k.flags.target_first ? target + ", " + key : key + ", " + target, ") noexcept;");
		if(k.flags.force_create)
			o("\t", id, " force_create_", k.name, "(", target, ", ", key, ") noexcept;");
	}
}

} // namespace

std::string emit_ids_header(model const& m) {
	out_text o;
	o("// Generated from core/schema by container_gen: the ids of the container's kinds and array keys.");
	o("#pragma once");
	o();
	o("#include \"core/container/ids.hpp\"");
	o();
	o("#include <cstdint>");
	o();
	o("namespace dcon {");
	o();
	o("// Ids of the kinds; a keyed relationship's rows are its key object's rows.");
	// Two passes, because a keyed relationship's id is an alias of its key object's id, which must
	// be declared first whatever the order of the kinds. The tag makes each id declared here a
	// distinct type, so ids of different kinds do not mix.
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
	o("} // namespace dcon");
	return o.s;
}

std::string emit_header(model const& m) {
	out_text o;
	o("// Generated from core/schema by container_gen: the data container's kinds, columns and operations.");
	o("#pragma once");
	o();
	o("#include \"core/container/columns.hpp\"");
	o("#include \"core/container/pair_map.hpp\"");
	o("#include \"core/container/rows.hpp\"");
	o("#include \"core/container/scratch_buffer.hpp\"");
	o("#include \"core/container_types.hpp\"");
	o("#include \"core/data_container_ids.hpp\"");
	o();
	o("#include <array>");
	o("#include <cstdint>");
	o("#include <span>");
	o("#include <unordered_map>");
	o();
	o("namespace dcon {");
	o();
	o("namespace detail {");
	o();
	// The structs come before the class because it holds them by value and needs them complete.
	// They refer to other kinds only through ids, so their own order does not matter.
	for(auto& k : m.t.kinds)
		emit_kind_struct(m, o, k);
	o("} // namespace detail");
	o();
	o("// Every kind of the game world at its fixed capacity. Columns are public and read or written");
	o("// directly through ids of their own kind. Link columns, reverse columns and index lists are");
	o("// read-only outside the container: they change only through the setters, so that they and the");
	o("// pair maps stay consistent. Construct it on the heap.");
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
	for(auto& k : m.t.kinds)
		emit_kind_members(m, o, k);
	o("\t// Object-side names of keyed links: the alias, else the link name where it is unique among the");
	o("\t// object's keyed links");
	for(auto& [key, rels] : m.keyed_by) {
		// Counts every use of a link name first, aliased relationships included. If two
		// relationships of one object both call their link `owner`, the count is 2 and neither
		// gets the short accessors, which would otherwise be declared twice.
		std::map<std::string, int> uses;
		for(auto r : rels)
			++uses[r->links[0].name];
		for(auto r : rels) {
			auto& lk = r->links[0];
			if(uses[lk.name] != 1 || !r->alias.empty())
				continue;
			std::string const kid = id_of(key), tid = id_of(lk.target);
			o("\t", tid, " ", key, "_get_", lk.name, "(", kid, " id) const noexcept { return ", r->name, ".", lk.name, "[id]; }");
			o("\tvoid ", key, "_set_", lk.name, "(", kid, " id, ", tid, " target) noexcept { ", r->name, "_set_", lk.name, "(id, target); }");
		}
	}
	// Aliased relationships were skipped above and get their accessors here, even where the link
	// name is unique. An alias needs a key object and a first link, since both are used unchecked.
	for(auto& r : m.t.kinds) {
		if(r.alias.empty())
			continue;
		auto& lk = r.links[0];
		std::string const kid = id_of(r.key_object), tid = id_of(lk.target);
		o("\t", tid, " ", r.key_object, "_get_", r.alias, "(", kid, " id) const noexcept { return ", r.name, ".", lk.name, "[id]; }");
		o("\tvoid ", r.key_object, "_set_", r.alias, "(", kid, " id, ", tid, " target) noexcept { ", r.name, "_set_", lk.name, "(id, target); }");
	}
	o();
	o("private:");
	// Keyed kinds are skipped just as emit_operations skips them: their rows are cleared, moved
	// and dropped along with the key object's.
	for(auto& k : m.t.kinds) {
		if(k.row_kind == rows::keyed)
			continue;
		std::string const id = id_of(k.name);
		o("\tvoid ", k.name, "_zero_row(uint32_t index) noexcept;");
		if(model::has_delete(k))
			o("\tvoid ", k.name, "_cascade(", id, " id) noexcept;");
		// Called by the delete once the hole has been cleared, and only when hole and last differ;
		// it redirects the links that name the last row before `m_size` drops.
		if(k.row_kind == rows::move_last)
			o("\tvoid ", k.name, "_move_last_into(", id, " hole, ", id, " last) noexcept;");
		if(k.flags.deferred_delete)
			o("\tvoid ", k.name, "_move_last_links_into(", id, " hole, ", id, " last) noexcept;");
		// The key is computed from the link columns as they stand, so a row's key must be erased
		// before its links change; the delete therefore calls `_erase_key` ahead of the cascade.
		if(k.pair.present) {
			o("\tuint32_t ", k.name, "_key_of(", id, " row) const noexcept;");
			o("\tvoid ", k.name, "_erase_key(", id, " row) noexcept;");
		}
	}
	o("};");
	o();
	o("} // namespace dcon");
	return o.s;
}

} // namespace container_gen
