# Sourced by the benchmarks that time the module in JavaScriptCore's shell, the
# host's engine: the host's own options (src/lib/web_engine_options.txt), and
# the tiered set the host ran with before them (the optimising tier on, no
# interpreter, no entry into the optimising tier in a loop), faster in large
# solves but now and then giving another mesh. Each bench also times the
# engine's default, without options.
VANDREL_JSC_OPTIONS=$(sed -n 's/^\([A-Za-z].*\)/--\1/p' src/lib/web_engine_options.txt | tr '\n' ' ')
VANDREL_JSC_TIERED_OPTIONS='--useWasmIPInt=false --useWasmLLInt=false --useWasmOSR=false'
export VANDREL_JSC_OPTIONS VANDREL_JSC_TIERED_OPTIONS
