-- wrk script: posts contact messages and counts the 200 replies, for the check that none is lost.
local threads = {}

function setup(thread)
    table.insert(threads, thread)
end

function init(args)
    ok = 0
    sent = 0
    wrk.method = "POST"
    wrk.headers["Content-Type"] = "application/json"
    wrk.headers["X-App-Auth"] = os.getenv("TAVLO_BENCH_APP_KEY")
end

function request()
    sent = sent + 1
    local body = string.format(
        '{"name":"کاربر آزمایشی","email":"bench@example.com","message":"پیام شماره %d از بار آزمایی"}',
        sent)
    return wrk.format(nil, nil, nil, body)
end

function response(status, headers, body)
    if status == 200 then
        ok = ok + 1
    end
end

function done(summary, latency, requests)
    local total = 0
    for _, thread in ipairs(threads) do
        total = total + thread:get("ok")
    end
    io.write(string.format("contact replies 200: %d\n", total))
end
