<?php
require __DIR__ . '/common.php';

if ($_SERVER['REQUEST_METHOD'] !== 'POST') {
    header('Allow: POST');
    refuse(405, 'method not allowed');
}
checkKey();
$type = strtolower(trim(explode(';', $_SERVER['CONTENT_TYPE'] ?? '')[0]));
if ($type !== 'application/json') {
    refuse(415, 'expected application/json');
}
$message = json_decode(file_get_contents('php://input'), true);
if (!is_array($message) || array_is_list($message) || count($message) !== 3) {
    refuse(400, 'expected exactly name, email and message');
}
$limits = ['name' => 200, 'email' => 320, 'message' => 10000];
foreach ($limits as $key => $limit) {
    $text = $message[$key] ?? null;
    // Code points counted by PCRE, which also refuses text that is not UTF-8.
    if (!is_string($text) || trim($text) === '' || str_contains($text, "\0") ||
        ($length = preg_match_all('/./su', $text)) === false || $length > $limit) {
        refuse(400, "$key is not acceptable");
    }
}
try {
    $insert = database(true)->prepare(
        'INSERT INTO contact_messages (received_at, name, email, message) VALUES (?, ?, ?, ?)');
    $insert->execute([(new DateTimeImmutable('now', new DateTimeZone('UTC')))->format('Y-m-d\TH:i:s.v\Z'),
                      $message['name'], $message['email'], $message['message']]);
} catch (PDOException $e) {
    refuse(503, 'service unavailable');
}
reply(200, ['status' => 'successful']);
