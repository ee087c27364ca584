#!/usr/bin/env bash
# A plug-in's one version, VERSION, wherever a user or a host reads one. Each PRODUCT is a
# VST 3 bundle (its class's version), a CLAP file (its descriptor's), an LV2 bundle (its
# plug-in's minor and micro version) or a program (its --version: its name and VERSION); HOST is
# tarnel-host, which reads the VST 3 and CLAP ones.
# versions_test.sh VERSION HOST PRODUCT...
set -u
version="$1"
host="$2"
shift 2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
IFS=. read -r _ minor micro <<<"$version"
for product in "$@"; do
  case "$product" in
    *.vst3 | *.clap)
      class=$("$host" info "$product" | awk '$1 == "version" { print $2 }')
      echo "$product: version $class"
      [ "$class" = "$version" ] || fail "$product: the plug-in has version '$class'"
      ;;
    *.lv2)
      ttl=$(for file in "$product"/*.ttl; do sordi "$file" 2>/dev/null; done)
      for part in "minorVersion $minor" "microVersion $micro"; do
        grep -q "<http://lv2plug.in/ns/lv2core#${part% *}> \"${part#* }\"" <<<"$ttl" ||
          fail "$product: the plug-in has no ${part% *} ${part#* }"
      done
      echo "$product: minor $minor, micro $micro"
      ;;
    *)
      said=$("$product" --version)
      echo "$product: $said"
      [ "$said" = "$(basename "$product") $version" ] || fail "$product --version says '$said'"
      ;;
  esac
done
[ "$failures" = 0 ] || exit 1
echo "PASS"
