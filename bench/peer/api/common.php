<?php
// What both endpoints share: the key check, the JSON replies and the database.

function reply(int $status, array $body): void {
    http_response_code($status);
    header('Content-Type: application/json; charset=utf-8');
    header('Cache-Control: no-store');
    echo json_encode($body, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES);
    exit;
}

function refuse(int $status, string $message): void {
    reply($status, ['status' => 'error', 'message' => $message]);
}

// Compared through digests, so that neither the key's content nor its length shows in timing.
function checkKey(): void {
    $key = getenv('TAVLO_BENCH_APP_KEY');
    $offered = $_SERVER['HTTP_X_APP_AUTH'] ?? '';
    if (!hash_equals(hash('sha256', $key), hash('sha256', $offered))) {
        refuse(401, 'unauthorized');
    }
}

function database(bool $durable): PDO {
    $db = new PDO('sqlite:' . getenv('TAVLO_PEER_DATABASE'));
    $db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
    $db->exec('PRAGMA busy_timeout = 10000');
    $db->exec($durable ? 'PRAGMA synchronous = FULL' : 'PRAGMA synchronous = NORMAL');
    return $db;
}
