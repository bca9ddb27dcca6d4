<?php
require __DIR__ . '/common.php';

if ($_SERVER['REQUEST_METHOD'] !== 'GET') {
    header('Allow: GET');
    refuse(405, 'method not allowed');
}
checkKey();
try {
    $row = database(false)
        ->query('SELECT rial, set_at FROM gold_prices ORDER BY id DESC LIMIT 1')
        ->fetch(PDO::FETCH_ASSOC);
} catch (PDOException $e) {
    refuse(503, 'service unavailable');
}
if (!$row) {
    refuse(503, 'no price has been set');
}
$setAt = new DateTimeImmutable($row['set_at']);
if (time() - $setAt->getTimestamp() > (int)(getenv('TAVLO_PEER_MAX_PRICE_AGE') ?: 86400)) {
    refuse(503, 'the price is out of date');
}
reply(200, [
    'status' => 'successful',
    'gold_18k_rial' => (int)$row['rial'],
    'updated_at' => $setAt->setTimezone(new DateTimeZone('UTC'))->format('Y-m-d\TH:i:s\Z'),
]);
