#include "tools/typescript_interface.h"

#include <map>

namespace pellora {

namespace {

// The formatter's line width.
constexpr std::size_t kWidth = 100;

struct Writer {
    // Records and named choices in the order they were first met, with their declarations.
    std::vector<std::string> order;
    std::map<std::string, Shape> shapes;
    std::string problem;

    void note(Shape const& shape)
    {
        if (shape.name.empty())
            return;
        auto [found, added] = shapes.emplace(shape.name, shape);
        if (added)
            order.push_back(shape.name);
        else if (found->second != shape && problem.empty())
            problem = "Two different records are named " + shape.name;
    }

    // The type of a shape as it appears in another type; records and named choices by name.
    std::string type(Shape const& shape)
    {
        switch (shape.kind) {
        case Shape::Kind::Null:
            return "null";
        case Shape::Kind::Boolean:
            return "boolean";
        case Shape::Kind::Number:
            return "number";
        case Shape::Kind::Text:
            return "string";
        case Shape::Kind::Any:
            return "unknown";
        case Shape::Kind::Choice:
            if (!shape.name.empty()) {
                note(shape);
                return shape.name;
            }
            return choices(shape);
        case Shape::Kind::Record:
            note(shape);
            for (auto const& member : shape.members)
                (void)type(member.shape);
            return shape.name;
        case Shape::Kind::List: {
            auto const item = type(shape.items.at(0));
            return item.find(' ') == std::string::npos ? item + "[]" : "(" + item + ")[]";
        }
        case Shape::Kind::OrNull:
            return type(shape.items.at(0)) + " | null";
        case Shape::Kind::OneOf: {
            std::string text;
            for (auto const& item : shape.items)
                text += (text.empty() ? "" : " | ") + type(item);
            return text;
        }
        }
        return "unknown";
    }

    static std::string choices(Shape const& shape)
    {
        std::string text;
        for (auto const& choice : shape.choices)
            text += (text.empty() ? "'" : " | '") + choice + "'";
        return text;
    }
};

// `name` as a member name: bare when it is an identifier, else in single quotes.
std::string member_name(std::string_view name)
{
    bool identifier = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name) {
        bool const word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '$';
        identifier = identifier && word;
    }
    return identifier ? std::string(name) : "'" + std::string(name) + "'";
}

struct Field {
    std::string name;
    std::string type;
    bool may_be_absent = false;

    [[nodiscard]] std::string text() const { return name + (may_be_absent ? "?: " : ": ") + type; }
};

// `prefix{ a; b }suffix` on one line when it fits, else one member a line.
std::string object_type(std::string const& indent, std::string const& prefix,
    std::vector<Field> const& fields, std::string const& suffix)
{
    std::string line = indent + prefix + "{ ";
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += fields[i].text() + (i + 1 < fields.size() ? "; " : " ");
    line += "}" + suffix;
    if (line.size() <= kWidth)
        return line + "\n";
    std::string text = indent + prefix + "{\n";
    for (auto const& field : fields)
        text += indent + "  " + field.text() + ";\n";
    return text + indent + "}" + suffix + "\n";
}

std::vector<Field> argument_fields(Writer& writer, std::vector<ArgSpec> const& args)
{
    std::vector<Field> fields;
    for (auto const& arg : args) {
        bool const optional = arg.type == ArgType::OptionalText || arg.type == ArgType::OptionalPort
            || arg.type == ArgType::OptionalFlag;
        fields.push_back(
            { member_name(arg.key), arg.shape ? writer.type(arg.shape()) : "unknown", optional });
    }
    return fields;
}

std::string declaration(Writer& writer, Shape const& shape)
{
    if (shape.kind == Shape::Kind::Choice) {
        auto const one_line = "export type " + shape.name + " = " + Writer::choices(shape) + ";";
        if (one_line.size() <= kWidth)
            return one_line + "\n";
        std::string text = "export type " + shape.name + " =\n";
        for (auto const& choice : shape.choices)
            text += "  | '" + choice + "'\n";
        text.back() = ';';
        return text + "\n";
    }
    // A type rather than an interface: it is then assignable to the interface's own wider types (those
    // with an index signature, such as Record<string, unknown>).
    std::string text = "export type " + shape.name + " = {\n";
    for (auto const& member : shape.members)
        text += "  "
            + Field { member_name(member.key), writer.type(member.shape), member.may_be_absent }.text()
            + ";\n";
    return text + "};\n";
}

} // namespace

Result<std::string> typescript_interface(
    std::span<CommandSpec const> commands, std::span<ShellCommand const> shell_commands)
{
    Writer writer;
    std::string args = "export interface CommandArgs {\n";
    std::string results = "export interface CommandResults {\n";
    auto const add = [&](std::string_view name, std::vector<ArgSpec> const& specs, Shape (*result)()) {
        auto const key = member_name(name);
        if (specs.empty())
            args += "  " + key + ": undefined;\n";
        else
            args += object_type("  ", key + ": ", argument_fields(writer, specs), ";");
        results += "  " + key + ": " + (result ? writer.type(result()) : "unknown") + ";\n";
    };
    for (auto const& command : commands)
        add(command.name, command.args, command.result);
    for (auto const& command : shell_commands)
        add(command.name, command.args, command.result);
    args += "}\n";
    results += "}\n";
    if (!writer.problem.empty())
        return fail(writer.problem);

    std::string text
        = "// The commands of the core and the services of the shell, with the arguments each takes and "
          "the reply it\n"
          "// gives. Written by tools/bridge_types.cpp from the command table "
          "(core/bridge/command_table.cpp) and\n"
          "// the shell's services (shell/common/shell_commands.cpp): do not edit. After a change of "
          "a command,\n"
          "// `cmake --build build --target bridge_types` writes it again; the core tests fail while "
          "it is out of date.\n";
    // Declarations may name records met later in other declarations: write until none is new.
    for (std::size_t i = 0; i < writer.order.size(); ++i) {
        auto const shape = writer.shapes.at(writer.order[i]);
        text += "\n" + declaration(writer, shape);
    }
    text += "\n" + args + "\n" + results + "\nexport type CommandName = keyof CommandArgs;\n";
    return text;
}

} // namespace pellora
