# Sourced by the service benchmarks: a throwaway certificate for localhost in "$1" (cert.pem,
# key.pem) and a random 25-character app key in TAVLO_BENCH_APP_KEY.
make_bench_identity() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 \
        -keyout "$1/key.pem" -out "$1/cert.pem" -subj "/CN=localhost" \
        -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" 2>/dev/null
    TAVLO_BENCH_APP_KEY=$(head -c 200 /dev/urandom | tr -dc 'A-Za-z0-9_' | head -c 25)
    export TAVLO_BENCH_APP_KEY
}
