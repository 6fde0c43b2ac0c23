// container_gen: writes dcon::data_container (ids header, class header, operations, array sizing) from the schema.
#include "model.hpp"

#include <charconv>
#include <cstdio>
#include <string>

// Turns a schema folder into the container's C++ sources in one pass: arguments are checked, the
// table is read, a model is built over it, and the text of each emitter goes through
// write_if_changed. The model refers to `t`, so the table has to stay alive and unchanged until
// the last emitter has run. Bad arguments exit with 2, a failed read or write with 1.
int main(int argc, char** argv) {
	size_t parts = 0;
	std::string_view const count = argc == 4 ? argv[3] : "";
	auto parsed = std::from_chars(count.data(), count.data() + count.size(), parts);
	// The end pointer check refuses trailing text, so "4x" fails although from_chars reads a 4.
	if(argc != 4 || parsed.ec != std::errc() || parsed.ptr != count.data() + count.size() || parts == 0) {
		std::fprintf(stderr, "usage: container_gen <schema folder> <output folder> <operation files>\n");
		return 2;
	}
	schema::table t;
	std::string errors;
	if(!schema::read_table(argv[1], t, errors)) {
		std::fprintf(stderr, "%s", errors.c_str());
		return 1;
	}
	container_gen::model const m(t);
	std::string const dir = argv[2];
	bool ok = container_gen::write_if_changed(dir + "/data_container_ids.hpp", container_gen::emit_ids_header(m));
	// The call stands before `&& ok` so that a failed write doesn't stop the later files from
	// being attempted.
	ok = container_gen::write_if_changed(dir + "/data_container_generated.hpp", container_gen::emit_header(m)) && ok;
	ok = container_gen::write_if_changed(dir + "/container_sizing.hpp", container_gen::emit_sizing_header(m)) && ok;
	ok = container_gen::write_if_changed(dir + "/container_sizing.cpp", container_gen::emit_sizing(m)) && ok;
	auto const files = container_gen::emit_operations(m, parts);
	for(size_t f = 0; f < files.size(); ++f)
		ok = container_gen::write_if_changed(dir + "/data_container_part" + std::to_string(f + 1) + ".cpp", files[f]) && ok;
	if(!ok) {
		std::fprintf(stderr, "container_gen: cannot write into %s\n", dir.c_str());
		return 1;
	}
	return 0;
}
