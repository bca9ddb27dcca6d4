#pragma once

// The members of the service's JSON replies.
namespace Reply {

// Every reply says in "status" how the request went: "successful", or "error" with the reason
// in "message".
inline constexpr char status[] = "status";
inline constexpr char successful[] = "successful";
inline constexpr char error[] = "error";
inline constexpr char message[] = "message";

} // namespace Reply

// The price reply. The service writes the price of one gram of 18-karat gold in Rial and when
// it was set (ISO 8601 with an offset). The app also takes the shapes that other price sources
// answer with; where a reply holds several, the first present member in this order decides.
namespace PriceReply {

inline constexpr char gold18kRial[] = "gold_18k_rial";
inline constexpr char updatedAt[] = "updated_at";

inline constexpr char gold18kToman[] = "gold_18k_toman";
inline constexpr char priceRial[] = "price_rial";
inline constexpr char price[] = "price"; // Toman or Rial, told apart by size
// A list of priced items, the 18-karat one named by its id, title or name, priced by
// priceRial or price.
inline constexpr char items[] = "data";
inline constexpr char itemId[] = "id";
inline constexpr char itemTitle[] = "title";
inline constexpr char itemName[] = "name";

} // namespace PriceReply
