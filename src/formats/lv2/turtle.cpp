#include "formats/lv2/turtle.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "heddle/param/parameter.h"

namespace lv2::wrapper {

namespace {

constexpr std::string_view kPrefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

std::string Iri(std::string_view iri) {
  return "<" + std::string(iri) + ">";
}

std::string GroupIri(const Bundle& b, const Port& p) {
  return Iri(std::string(b.plugin.lv2.uri) + "#" + Symbol(p.group));
}

std::string PresetIri(const Bundle& b, const Preset& p) {
  return Iri(std::string(b.plugin.lv2.uri) + "#preset_" + Symbol(p.name));
}

// The units vocabulary's own unit where it has one, else a unit of the plug-in's text.
std::string Unit(std::string_view unit) {
  if (unit == "dB") return "units:db";
  if (unit == "Hz") return "units:hz";
  if (unit == "%") return "units:pc";
  return "[ a units:Unit ; rdfs:label " + Quoted(unit) + " ; units:symbol " + Quoted(unit) +
         " ; units:render " + Quoted("%f " + std::string(unit)) + " ]";
}

// "X.Y.Z" gives minor Y and micro Z.
void Version(std::string& out, std::string_view version) {
  int major = 0, minor = 0, micro = 0;
  std::sscanf(std::string(version).c_str(), "%d.%d.%d", &major, &minor, &micro);
  out += "    lv2:minorVersion " + std::to_string(minor) + " ;\n";
  out += "    lv2:microVersion " + std::to_string(micro) + " ;\n";
}

// Range, unit and how a host should offer the value; outputs have no default.
void ControlPort(std::string& out, const Port& p) {
  using heddle::param::Kind;
  const heddle::param::Parameter& param = *p.parameter;
  const bool output = p.kind == PortKind::kControlOutput;
  out += std::string("        a lv2:") + (output ? "OutputPort" : "InputPort") +
         ", lv2:ControlPort ;\n";
  if (!output)
    out += "        lv2:default " +
           Decimal(static_cast<float>(param.Denormalize(param.default_value))) + " ;\n";
  out += "        lv2:minimum " + Decimal(static_cast<float>(param.min)) + " ;\n";
  out += "        lv2:maximum " + Decimal(static_cast<float>(param.max)) + " ;\n";
  if (!param.unit.empty()) out += "        units:unit " + Unit(param.unit) + " ;\n";
  std::vector<std::string> properties;
  if (param.Logarithmic()) properties.push_back("pprops:logarithmic");
  if (param.flags & heddle::param::kHidden) properties.push_back("pprops:notOnGUI");
  if (param.kind == Kind::kToggle) properties.push_back("lv2:toggled");
  if (param.kind == Kind::kStepped || param.step_count > 0) properties.push_back("lv2:integer");
  if (param.kind == Kind::kStepped) properties.push_back("lv2:enumeration");
  for (size_t i = 0; i < properties.size(); ++i)
    out += (i ? ", " : "        lv2:portProperty ") + properties[i] +
           (i + 1 == properties.size() ? " ;\n" : "");
  if (param.kind != Kind::kStepped) return;
  for (size_t i = 0; i < param.labels.size(); ++i)
    out += std::string(i ? ", " : "        lv2:scalePoint ") + "[ rdfs:label " +
           Quoted(param.labels[i]) + " ; rdf:value " +
           Decimal(static_cast<float>(param.min + static_cast<double>(i))) + " ]";
  out += " ;\n";
}

void AudioPort(std::string& out, const Bundle& b, const Port& p) {
  const bool input = p.kind == PortKind::kAudioInput;
  out +=
      std::string("        a lv2:") + (input ? "InputPort" : "OutputPort") + ", lv2:AudioPort ;\n";
  out += "        pg:group " + GroupIri(b, p) + " ;\n";
  if (p.channel_count == 2)
    out +=
        std::string("        lv2:designation pg:") + (p.channel == 0 ? "left" : "right") + " ;\n";
}

void PortList(std::string& out, const Bundle& b) {
  for (size_t i = 0; i < b.ports.size(); ++i) {
    const Port& p = b.ports[i];
    out += i ? " , [\n" : "    lv2:port [\n";
    if (p.parameter)
      ControlPort(out, p);
    else if (p.kind == PortKind::kTransport)
      out +=
          "        a lv2:InputPort, atom:AtomPort ;\n"
          "        atom:bufferType atom:Sequence ;\n"
          "        atom:supports time:Position ;\n"
          "        lv2:designation lv2:control ;\n"
          "        lv2:portProperty lv2:connectionOptional ;\n";
    else
      AudioPort(out, b, p);
    out += "        lv2:index " + std::to_string(p.index) + " ;\n";
    out += "        lv2:symbol " + Quoted(p.symbol) + " ;\n";
    out += "        lv2:name " + Quoted(p.name) + "\n    ]";
  }
  out += " .\n";
}

// Each audio bus once, as the group its ports belong to; the first of each direction is main.
void Groups(std::string& out, std::string& mains, const Bundle& b) {
  bool main_taken[2] = {false, false};
  for (const Port& p : b.ports) {
    const bool input = p.kind == PortKind::kAudioInput;
    if ((!input && p.kind != PortKind::kAudioOutput) || p.channel != 0) continue;
    out += GroupIri(b, p) + "\n    a pg:" + (input ? "InputGroup" : "OutputGroup") +
           (p.channel_count == 2 ? ", pg:StereoGroup" : "") + " ;\n";
    out += "    lv2:name " + Quoted(p.group) + " ;\n    lv2:symbol " + Quoted(Symbol(p.group)) +
           " .\n\n";
    if (!main_taken[!input]) {
      mains +=
          std::string("    pg:") + (input ? "mainInput " : "mainOutput ") + GroupIri(b, p) + " ;\n";
      main_taken[!input] = true;
    }
  }
}

}  // namespace

std::string Decimal(float value) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
  std::string s(buf, end);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string Quoted(std::string_view text) {
  std::string s = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    if (c == '\n') {
      s += "\\n";
      continue;
    }
    s += c;
  }
  return s + "\"";
}

std::string ManifestTurtle(const Bundle& b) {
  const std::string uri(b.plugin.lv2.uri), ui_uri(b.plugin.lv2.ui_uri);
  std::string out(kPrefixes);
  out += Iri(uri) + "\n    a lv2:Plugin ;\n    lv2:binary " + Iri(b.binary) +
         " ;\n    rdfs:seeAlso " + Iri(b.plugin_file) + " .\n\n";
  if (!b.ui_binary.empty())
    out += Iri(ui_uri) + "\n    a ui:X11UI ;\n    lv2:binary " + Iri(b.ui_binary) +
           " ;\n    rdfs:seeAlso " + Iri(b.ui_file) + " .\n\n";
  for (const Preset& p : b.presets)
    out += PresetIri(b, p) + "\n    a pset:Preset ;\n    lv2:appliesTo " + Iri(uri) +
           " ;\n    rdfs:seeAlso " + Iri(b.presets_file) + " .\n\n";
  return out;
}

std::string PluginTurtle(const Bundle& b) {
  const heddle::Description& d = b.plugin;
  std::string out(kPrefixes), mains;
  Groups(out, mains, b);
  out += Iri(d.lv2.uri) + "\n    a lv2:Plugin, lv2:" + std::string(d.lv2.plugin_class) +
         ", doap:Project ;\n";
  out += "    doap:name " + Quoted(d.name) + " ;\n";
  out += "    rdfs:comment " + Quoted(d.summary) + " ;\n";
  out += "    doap:maintainer [ foaf:name " + Quoted(d.vendor) + " ; foaf:homepage " + Iri(d.url);
  if (!d.email.empty()) out += " ; foaf:mbox " + Iri("mailto:" + std::string(d.email));
  out += " ] ;\n";
  Version(out, d.version);
  out += "    lv2:optionalFeature lv2:hardRTCapable, urid:map, log:log ;\n";
  out += "    lv2:extensionData state:interface ;\n";
  if (!b.ui_binary.empty()) out += "    ui:ui " + Iri(d.lv2.ui_uri) + " ;\n";
  out += mains;
  PortList(out, b);
  return out;
}

std::string UiTurtle(const Bundle& b) {
  std::string out(kPrefixes);
  out += Iri(b.plugin.lv2.ui_uri) + "\n    a ui:X11UI ;\n";
  out += "    lv2:requiredFeature ui:parent, ui:idleInterface ;\n";
  out += "    lv2:optionalFeature ui:resize, ui:noUserResize, ui:touch, urid:map, log:log ;\n";
  out += "    lv2:extensionData ui:idleInterface";
  for (const Port& p : b.ports)
    if (p.kind == PortKind::kControlOutput)
      out += " ;\n    ui:portNotification [ ui:plugin " + Iri(b.plugin.lv2.uri) + " ; lv2:symbol " +
             Quoted(p.symbol) + " ; ui:protocol ui:floatProtocol ]";
  return out + " .\n";
}

std::string PresetsTurtle(const Bundle& b) {
  std::string out(kPrefixes);
  for (const Preset& preset : b.presets) {
    out += PresetIri(b, preset) + "\n    a pset:Preset ;\n    lv2:appliesTo " +
           Iri(b.plugin.lv2.uri) + " ;\n    rdfs:label " + Quoted(preset.name);
    size_t control = 0;
    for (const Port& p : b.ports) {
      if (p.kind != PortKind::kControlInput || control >= preset.plain.size()) continue;
      out += control ? " , [\n" : " ;\n    lv2:port [\n";
      out += "        lv2:symbol " + Quoted(p.symbol) + " ;\n        pset:value " +
             Decimal(static_cast<float>(preset.plain[control])) + "\n    ]";
      ++control;
    }
    out += " .\n\n";
  }
  return out;
}

}  // namespace lv2::wrapper
