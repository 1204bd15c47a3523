/** @file The wording table's texts and the choice of a language set from a language code. */
#include "settings/WordingTable.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace quillon {

namespace {

// [SECTION] Texts, one array per set, indexed by key. Keys 2 and 3 (and the Italian 29) are
// titles of our other puzzle games; a title is a name, so it reads the same in every set.

// English.
constexpr std::array<std::string_view, 29> kEnglish{
    /*  0 */ "Quillon",
    /*  1 */ "Rate this game 5 stars to earn 50 diamonds?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Select Puzzle",
    /*  5 */ "Select Pack",
    /*  6 */ "Select Level",
    /*  7 */ "Completed",
    /*  8 */ "Level",
    /*  9 */ "Level completed",
    /* 10 */ "Watch a video to earn 1 diamond?",
    /* 11 */ "You earned",
    /* 12 */ "English",
    /* 13 */ "World",
    /* 14 */ "English-Auto-Solving",
    /* 15 */ "Needs",
    /* 16 */ "Spend",
    /* 17 */ "English_World",
    /* 18 */ "ADS",
    /* 19 */ "Start",
    /* 20 */ "Practice",
    /* 21 */ "Entrance",
    /* 22 */ "Easy",
    /* 23 */ "Medium",
    /* 24 */ "Hard",
    /* 25 */ "Extreme",
    /* 26 */ "You have to connect all road puzzles",
    /* 27 */ "750 Unlocked Levels",
    /* 28 */ "LevelComplete",
};

// French.
constexpr std::array<std::string_view, 29> kFrench{
    /*  0 */ "Quillon",
    /*  1 */ "Noter ce jeu 5 étoiles pour gagner 50 diamants?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Choisir le Puzzle",
    /*  5 */ "Choisir un Pack",
    /*  6 */ "Choisir le niveau",
    /*  7 */ "achevé",
    /*  8 */ "niveau",
    /*  9 */ "Niveau achevé",
    /* 10 */ "Regarder une vidéo pour gagner 1 diamant?",
    /* 11 */ "Vous avez gagné ",
    /* 12 */ "français",
    /* 13 */ "Monde",
    /* 14 */ "French-Auto-Solving",
    /* 15 */ "Besoin",
    /* 16 */ "Dépenser",
    /* 17 */ "French_World",
    /* 18 */ "publicité",
    /* 19 */ "Début",
    /* 20 */ "Pratique",
    /* 21 */ "Entrée",
    /* 22 */ "Facile",
    /* 23 */ "Moyen",
    /* 24 */ "Difficile",
    /* 25 */ "Extrême",
    /* 26 */ "Vous devez connecter tous les puzzles de la route",
    /* 27 */ "750 Niveaux Débloqués",
    /* 28 */ "LevelComplete_French",
};

// German.
constexpr std::array<std::string_view, 29> kGerman{
    /*  0 */ "Quillon",
    /*  1 */ "Bewerten Sie dieses Spiel 5 Sterne um 50 Diamanten zu verdienen?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Wählen Puzzle",
    /*  5 */ "Wählen Pack",
    /*  6 */ "Wählen Stufe",
    /*  7 */ "abgeschlossen",
    /*  8 */ "Stufe",
    /*  9 */ "Stufe abgeschlossen",
    /* 10 */ "Sieh dir ein Video an, um 1 Diamant zu verdienen?",
    /* 11 */ "Sie haben",
    /* 12 */ "Deutsche",
    /* 13 */ "Welt",
    /* 14 */ "German-Auto-Solving",
    /* 15 */ "Brauche",
    /* 16 */ "Aufwenden",
    /* 17 */ "German_World",
    /* 18 */ "Werbung",
    /* 19 */ "Anfang",
    /* 20 */ "Praxis",
    /* 21 */ "Eingang",
    /* 22 */ "Einfach",
    /* 23 */ "Medium",
    /* 24 */ "Hart",
    /* 25 */ "Extrem",
    /* 26 */ "Du musst alle Straßenpuzzles anschließen",
    /* 27 */ "750 Freigeschaltete Ebenen",
    /* 28 */ "LevelComplete_German",
};

// Italian.
constexpr std::array<std::string_view, 30> kItalian{
    /*  0 */ "Quillon",
    /*  1 */ "Vota questo gioco 5 stelle per guadagnare 50 diamanti?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Select Puzzle",
    /*  5 */ "Seleziona Pack",
    /*  6 */ "Seleziona Livello",
    /*  7 */ "Completed",
    /*  8 */ "Level",
    /*  9 */ "Livello completato",
    /* 10 */ "Guarda un video per guadagnare 1 diamante?",
    /* 11 */ "Hai guadagnato",
    /* 12 */ "italiano",
    /* 13 */ "World",
    /* 14 */ "English-Auto-Solving",
    /* 15 */ "Esigenze",
    /* 16 */ "Spendere",
    /* 17 */ "English_World",
    /* 18 */ "ADS",
    /* 19 */ "Inizio",
    /* 20 */ "Pratica",
    /* 21 */ "Entrata",
    /* 22 */ "Facile",
    /* 23 */ "Medio",
    /* 24 */ "Difficile",
    /* 25 */ "Extreme",
    /* 26 */ "You have to connect all road puzzles",
    /* 27 */ "750 Sbloccati Livelli",
    /* 28 */ "LevelComplete",
    /* 29 */ "Quillon Colours",
};

// Spanish.
constexpr std::array<std::string_view, 29> kSpanish{
    /*  0 */ "Quillon",
    /*  1 */ "Valora este juego 5 estrellas para ganar 50 diamantes?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Selecto Puzzle",
    /*  5 */ "Selecto Paquete",
    /*  6 */ "Selecto Nivel",
    /*  7 */ "completado",
    /*  8 */ "nivel",
    /*  9 */ "nivel completado",
    /* 10 */ "Ver un video para ganar 1 diamante?",
    /* 11 */ "Has ganado",
    /* 12 */ "Español",
    /* 13 */ "Mundo",
    /* 14 */ "Spanish-Auto-Solving",
    /* 15 */ "Necesitar",
    /* 16 */ "Gastar",
    /* 17 */ "Spanish_World",
    /* 18 */ "ANUNCIO",
    /* 19 */ "comienzo",
    /* 20 */ "Práctica",
    /* 21 */ "Entrada",
    /* 22 */ "Fácil",
    /* 23 */ "Medio",
    /* 24 */ "Difícil",
    /* 25 */ "Extremo",
    /* 26 */ "Tienes que conectar todos los rompecabezas de la carretera",
    /* 27 */ "750 Niveles Desbloqueados",
    /* 28 */ "LevelComplete_Spanish",
};

// Portuguese.
constexpr std::array<std::string_view, 29> kPortuguese{
    /*  0 */ "Quillon",
    /*  1 */ "Avalie este jogo 5 estrelas para ganhar 50 diamantes?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Selecionar Puzzle",
    /*  5 */ "Selecionar Pacote",
    /*  6 */ "Selecionar Nível",
    /*  7 */ "Concluído",
    /*  8 */ "nível",
    /*  9 */ "Nível concluído",
    /* 10 */ "Assista a um vídeo para ganhar 1 diamante?",
    /* 11 */ "Você ganhou",
    /* 12 */ "Português",
    /* 13 */ "Mundo",
    /* 14 */ "Portuguese-Auto-Solving",
    /* 15 */ "Necessitar",
    /* 16 */ "Gastar",
    /* 17 */ "Portuguese_World",
    /* 18 */ "ANÚNCIO",
    /* 19 */ "Começar",
    /* 20 */ "Prática",
    /* 21 */ "Entrada",
    /* 22 */ "Fácil",
    /* 23 */ "Médio",
    /* 24 */ "Difícil",
    /* 25 */ "Extremo",
    /* 26 */ "Você tem que conectar todos os puzzles de estrada",
    /* 27 */ "750 Níveis Desbloqueados",
    /* 28 */ "LevelComplete_Portuguese",
};

// Russian.
constexpr std::array<std::string_view, 29> kRussian{
    /*  0 */ "Quillon",
    /*  1 */ "Оцените эту игру 5 звезд, чтобы заработать 50 бриллиантов?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "Выберите загадка",
    /*  5 */ "Выберите пакет",
    /*  6 */ "Выберите уровень",
    /*  7 */ "завершено",
    /*  8 */ "уровень",
    /*  9 */ "уровень пройден",
    /* 10 */ "Смотрите видео, чтобы заработать 1 бриллиант?",
    /* 11 */ "Вы заработали",
    /* 12 */ "русский",
    /* 13 */ "Мир",
    /* 14 */ "Russian-Auto-Solving",
    /* 15 */ "нуждаться",
    /* 16 */ "расходовать",
    /* 17 */ "Russian_World",
    /* 18 */ "реклама",
    /* 19 */ "Начало",
    /* 20 */ "Практика",
    /* 21 */ "вход",
    /* 22 */ "Легкий",
    /* 23 */ "средний",
    /* 24 */ "трудный",
    /* 25 */ "предел",
    /* 26 */ "Вы должны соединить все дороги головоломки",
    /* 27 */ "750 разблокированных уровней",
    /* 28 */ "LevelComplete_Russian",
};

// Japanese.
constexpr std::array<std::string_view, 29> kJapanese{
    /*  0 */ "Quillon",
    /*  1 */ "50個のダイヤモンドを獲得するためにこのゲームを5つ評価しますか？",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "パズルを選ぶ",
    /*  5 */ "パックを選ぶ",
    /*  6 */ "レベルを選ぶ",
    /*  7 */ "完成した",
    /*  8 */ "レベル",
    /*  9 */ "レベル完成した",
    /* 10 */ "1本のダイヤモンドを獲得するビデオを見る？",
    /* 11 */ "あなた得る",
    /* 12 */ "日本語",
    /* 13 */ "世界",
    /* 14 */ "Japanese-Auto-Solving",
    /* 15 */ "要る",
    /* 16 */ "使う",
    /* 17 */ "Japanese_World",
    /* 18 */ "広 告",
    /* 19 */ "開始",
    /* 20 */ "練習",
    /* 21 */ "入門",
    /* 22 */ "簡単",
    /* 23 */ "中等",
    /* 24 */ "困難",
    /* 25 */ "限界",
    /* 26 */ "すべての道路パズルを接続する必要があります",
    /* 27 */ "750アンロックレベル",
    /* 28 */ "LevelComplete_Japanese",
};

// Korean.
constexpr std::array<std::string_view, 29> kKorean{
    /*  0 */ "Quillon",
    /*  1 */ "50 개의 다이아몬드를 얻으려면이 별 5 개를 평가 하시겠습니까?",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "택하다 퍼즐",
    /*  5 */ "택하다 팩을",
    /*  6 */ "택하다 무대",
    /*  7 */ "완료된",
    /*  8 */ "무대",
    /*  9 */ "무대 완료된",
    /* 10 */ "1 개의 다이아몬드를 얻으려면 비디오를 시청 하시겠습니까?",
    /* 11 */ "너 벌다",
    /* 12 */ "한국어",
    /* 13 */ "세계",
    /* 14 */ "Korean-Auto-Solving",
    /* 15 */ "요하다",
    /* 16 */ "쓰다",
    /* 17 */ "Korean_World",
    /* 18 */ "광고하는",
    /* 19 */ "스타트",
    /* 20 */ "연습",
    /* 21 */ "소개",
    /* 22 */ "쉬운",
    /* 23 */ "중간",
    /* 24 */ "어려운",
    /* 25 */ "제한",
    /* 26 */ "모든 도로 퍼즐을 연결해야합니다",
    /* 27 */ "750 개의 잠금 해제 된 레벨",
    /* 28 */ "LevelComplete_Korean",
};

// Simplified Chinese.
constexpr std::array<std::string_view, 29> kSimplifiedChinese{
    /*  0 */ "Quillon",
    /*  1 */ "评价这个游戏 5 颗星来赚取 50 颗钻石？",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "选择拼图",
    /*  5 */ "选择等级",
    /*  6 */ "选择关卡",
    /*  7 */ "已完成",
    /*  8 */ "关卡",
    /*  9 */ "闯关成功",
    /* 10 */ "观看视频来赚取一颗钻石?",
    /* 11 */ "你赚取了",
    /* 12 */ "中文",
    /* 13 */ "世界",
    /* 14 */ "ChineseCN-Auto-Solving",
    /* 15 */ "需要",
    /* 16 */ "使用",
    /* 17 */ "Chinese_World",
    /* 18 */ "广 告",
    /* 19 */ "开始游戏",
    /* 20 */ "练習",
    /* 21 */ "入门",
    /* 22 */ "简单",
    /* 23 */ "中等",
    /* 24 */ "困难",
    /* 25 */ "极限",
    /* 26 */ "你必须连接所有的道路拼图",
    /* 27 */ "750 个 解 锁 关 卡",
    /* 28 */ "LevelComplete_ChineseCN",
};

// Traditional Chinese.
constexpr std::array<std::string_view, 29> kTraditionalChinese{
    /*  0 */ "Quillon",
    /*  1 */ "評價這個遊戲 5 顆星來賺取 50 顆鑽石？",
    /*  2 */ "Quillon Dash",
    /*  3 */ "Quillon Cube",
    /*  4 */ "選擇拼圖",
    /*  5 */ "選擇等級",
    /*  6 */ "選擇關卡",
    /*  7 */ "已完成",
    /*  8 */ "關卡",
    /*  9 */ "闖關成功",
    /* 10 */ "觀看視频來賺取一顆鑽石?",
    /* 11 */ "你赚取了",
    /* 12 */ "中文",
    /* 13 */ "世界",
    /* 14 */ "Chinese-Auto-Solving",
    /* 15 */ "需要",
    /* 16 */ "使用",
    /* 17 */ "Chinese_World",
    /* 18 */ "廣 告",
    /* 19 */ "開始遊戲",
    /* 20 */ "練習",
    /* 21 */ "入門",
    /* 22 */ "簡單",
    /* 23 */ "中等",
    /* 24 */ "困難",
    /* 25 */ "極限",
    /* 26 */ "你必須連接所有的道路拼圖",
    /* 27 */ "750 個 解 鎖 關 卡",
    /* 28 */ "LevelComplete_ChineseTW",
};
// [SECTION] The game's own texts (WordingKey), one array per set in the order of the keys.

constexpr std::size_t kOwnCount = WordingKey::Last - WordingKey::First + 1;

// The text at position p answers key WordingKey::First + p, so the order has to match WordingKey
// and the ten lists below; a line moved or inserted in one list alone shifts the keys after it in
// that language. One text more than kOwnCount does not compile, but one fewer does, and the tail
// then reads as empty views. "Reward in {} s" sits at position 19, so key First + 19 finds it, and
// Settings::getWording with the number 5 turns it into "Reward in 5 s".
constexpr std::array<std::string_view, kOwnCount> kOwnEnglish{
    "Music",
    "Sound",
    "Auto-solving",
    "Tap to speed up",
    "Moves",
    "Pushes",
    "Best",
    "On targets",
    "3D",
    "Your privacy",
    "Quillon shows advertisements for the game itself.",
    "Declining means: the house ads still show, taken in turn, never chosen from your play.",
    "Nothing about you is kept or sent; only your answer stays on this computer.",
    "Decline",
    "Accept",
    "AD",
    "REWARD",
    "House advertisement",
    "Close",
    "Reward in {} s",
    "Reward earned",
    "Quillon: 750 levels",
    "Five packs from Entrance to Extreme. How far can you push?",
    "Stuck on a level?",
    "Auto-solve plays the stored solution for a few diamonds.",
    "Three stars",
    "Match the best move count to earn all three stars.",
    "Top-down view",
    "Switch to the 2D view for a clear look at the board.",
    "✕",
    "…",
    "{} moves left",
    "Solved",
    "Cannot be solved: undo {}x",
    "Cannot be solved",
    "No hint right now",
    "{} moves copied",
    "Solution not saved",
    "{} skipped, see log",
    "best: not proved yet",
    "{} (your best, not proved)",
};
// French. The spaces before ":", ";" and "?" in this list are French typography and part of the
// texts, so they stay when a line is edited. "Encore {} pas" becomes "Encore 12 pas" for 12; "pas"
// is the same word in singular and plural, so the line also reads right for 1.
constexpr std::array<std::string_view, kOwnCount> kOwnFrench{
    "Musique",
    "Son",
    "Résolution auto",
    "Touchez pour accélérer",
    "Pas",
    "Poussées",
    "Record",
    "Sur cible",
    "3D",
    "Votre vie privée",
    "Quillon affiche des publicités pour le jeu lui-même.",
    "Refuser signifie : les publicités du jeu s'affichent toujours, à tour de rôle, jamais choisies d'après votre jeu.",
    "Rien sur vous n'est gardé ni envoyé ; seule votre réponse reste sur cet ordinateur.",
    "Refuser",
    "Accepter",
    "PUB",
    "RÉCOMPENSE",
    "Publicité du jeu",
    "Fermer",
    "Récompense dans {} s",
    "Récompense gagnée",
    "Quillon : 750 niveaux",
    "Cinq packs, d'Entrée à Extrême. Jusqu'où pousserez-vous ?",
    "Bloqué sur un niveau ?",
    "La résolution auto joue la solution pour quelques diamants.",
    "Trois étoiles",
    "Égalez le meilleur nombre de pas pour gagner trois étoiles.",
    "Vue de dessus",
    "Passez à la vue 2D pour bien voir le plateau.",
    "✕",
    "…",
    "Encore {} pas",
    "Résolu",
    "Impossible à résoudre : annulez {} fois",
    "Impossible à résoudre",
    "Pas d'indice pour l'instant",
    "{} pas copiés",
    "Solution non enregistrée",
    "{} ignorés, voir le journal",
    "record : pas encore prouvé",
    "{} (votre record, non prouvé)",
};
// German. In "{}-mal" the hyphen stands right against the placeholder, so 3 gives "Nicht lösbar:
// 3-mal rückgängig machen"; a space there would split the word. "Eingang" and "Extrem" in the line
// about the five packs repeat keys 21 and 25 of kGerman, so a renamed pack has to be changed in
// both places.
constexpr std::array<std::string_view, kOwnCount> kOwnGerman{
    "Musik",
    "Ton",
    "Automatisches Lösen",
    "Tippen zum Beschleunigen",
    "Schritte",
    "Schübe",
    "Bestwert",
    "Im Ziel",
    "3D",
    "Deine Privatsphäre",
    "Quillon zeigt Werbung für das Spiel selbst.",
    "Ablehnen heißt: Die Spielwerbung erscheint weiter, der Reihe nach, nie nach deinem Spiel ausgewählt.",
    "Nichts über dich wird gespeichert oder gesendet; nur deine Antwort bleibt auf diesem Computer.",
    "Ablehnen",
    "Zustimmen",
    "WERBUNG",
    "BELOHNUNG",
    "Werbung für das Spiel",
    "Schließen",
    "Belohnung in {} s",
    "Belohnung erhalten",
    "Quillon: 750 Stufen",
    "Fünf Packs von Eingang bis Extrem. Wie weit schiebst du?",
    "Steckst du fest?",
    "Automatisches Lösen spielt die Lösung für ein paar Diamanten.",
    "Drei Sterne",
    "Erreiche die beste Schrittzahl für alle drei Sterne.",
    "Draufsicht",
    "Wechsle zur 2D-Ansicht für einen klaren Blick aufs Brett.",
    "✕",
    "…",
    "Noch {} Schritte",
    "Gelöst",
    "Nicht lösbar: {}-mal rückgängig machen",
    "Nicht lösbar",
    "Gerade kein Tipp",
    "{} Schritte kopiert",
    "Lösung nicht gespeichert",
    "{} übersprungen, siehe Protokoll",
    "Bestwert: noch nicht bewiesen",
    "{} (dein Bestwert, nicht bewiesen)",
};
// Italian. kItalian holds one text more than the other sets, yet this list has the same kOwnCount
// places as the rest: the two blocks are looked up apart, so the extra key 29 shifts nothing here.
// The number 4 turns "Irrisolvibile: annulla {} volte" into "Irrisolvibile: annulla 4 volte".
constexpr std::array<std::string_view, kOwnCount> kOwnItalian{
    "Musica",
    "Suoni",
    "Soluzione automatica",
    "Tocca per accelerare",
    "Passi",
    "Spinte",
    "Record",
    "Sul bersaglio",
    "3D",
    "La tua privacy",
    "Quillon mostra pubblicità del gioco stesso.",
    "Rifiutare significa: le pubblicità del gioco restano, a turno, mai scelte in base al tuo gioco.",
    "Nulla su di te viene conservato o inviato; solo la tua risposta resta su questo computer.",
    "Rifiuta",
    "Accetta",
    "PUBBLICITÀ",
    "PREMIO",
    "Pubblicità del gioco",
    "Chiudi",
    "Premio tra {} s",
    "Premio ottenuto",
    "Quillon: 750 livelli",
    "Cinque pacchetti da Entrata a Estremo. Fin dove spingerai?",
    "Bloccato su un livello?",
    "La soluzione automatica gioca la soluzione per pochi diamanti.",
    "Tre stelle",
    "Eguaglia il minimo di passi per ottenere tre stelle.",
    "Vista dall'alto",
    "Passa alla vista 2D per vedere bene il tabellone.",
    "✕",
    "…",
    "Ancora {} passi",
    "Risolto",
    "Irrisolvibile: annulla {} volte",
    "Irrisolvibile",
    "Nessun suggerimento per ora",
    "{} passi copiati",
    "Soluzione non salvata",
    "{} saltati, vedi il registro",
    "record: non ancora dimostrato",
    "{} (il tuo record, non dimostrato)",
};
// Spanish. The opening "¿" marks where the question begins, so it can stand in the middle of a
// text, as in the line about the five packs. Accented letters take two bytes in UTF-8: "Récord"
// has 6 letters but a size() of 7, so code that cuts these views by byte count can split a letter.
constexpr std::array<std::string_view, kOwnCount> kOwnSpanish{
    "Música",
    "Sonido",
    "Resolución automática",
    "Toca para acelerar",
    "Pasos",
    "Empujes",
    "Récord",
    "En objetivo",
    "3D",
    "Tu privacidad",
    "Quillon muestra anuncios del propio juego.",
    "Rechazar significa: los anuncios del juego siguen apareciendo, por turnos, nunca elegidos según tu juego.",
    "No se guarda ni se envía nada sobre ti; solo tu respuesta queda en este ordenador.",
    "Rechazar",
    "Aceptar",
    "ANUNCIO",
    "PREMIO",
    "Anuncio del juego",
    "Cerrar",
    "Premio en {} s",
    "Premio ganado",
    "Quillon: 750 niveles",
    "Cinco paquetes de Entrada a Extremo. ¿Hasta dónde empujarás?",
    "¿Atascado en un nivel?",
    "La resolución automática juega la solución por unos diamantes.",
    "Tres estrellas",
    "Iguala el mejor número de pasos para ganar tres estrellas.",
    "Vista cenital",
    "Cambia a la vista 2D para ver bien el tablero.",
    "✕",
    "…",
    "Quedan {} pasos",
    "Resuelto",
    "Sin solución: deshaz {} veces",
    "Sin solución",
    "Ninguna pista por ahora",
    "{} pasos copiados",
    "Solución no guardada",
    "{} omitidos, ver el registro",
    "récord: aún no demostrado",
    "{} (tu récord, sin demostrar)",
};
// Portuguese. One list serves all regions, because setForLanguage looks at the region for Chinese
// alone: "pt_BR" and "pt_PT" both end here. "Entrada" and "Extremo" in the line about the five
// packs repeat keys 21 and 25 of kPortuguese and have to change with them.
constexpr std::array<std::string_view, kOwnCount> kOwnPortuguese{
    "Música",
    "Som",
    "Resolução automática",
    "Toque para acelerar",
    "Passos",
    "Empurrões",
    "Recorde",
    "No alvo",
    "3D",
    "A sua privacidade",
    "Quillon mostra anúncios do próprio jogo.",
    "Recusar significa: os anúncios do jogo continuam, por turnos, nunca escolhidos a partir do seu jogo.",
    "Nada sobre si é guardado ou enviado; só a sua resposta fica neste computador.",
    "Recusar",
    "Aceitar",
    "ANÚNCIO",
    "PRÉMIO",
    "Anúncio do jogo",
    "Fechar",
    "Prémio em {} s",
    "Prémio ganho",
    "Quillon: 750 níveis",
    "Cinco pacotes de Entrada a Extremo. Até onde vai empurrar?",
    "Preso num nível?",
    "A resolução automática joga a solução por alguns diamantes.",
    "Três estrelas",
    "Iguale o melhor número de passos para ganhar três estrelas.",
    "Vista de cima",
    "Mude para a vista 2D para ver bem o tabuleiro.",
    "✕",
    "…",
    "Faltam {} passos",
    "Resolvido",
    "Sem solução: desfaça {} vezes",
    "Sem solução",
    "Nenhuma dica por agora",
    "{} passos copiados",
    "Solução não guardada",
    "{} ignorados, ver o registo",
    "recorde: ainda não provado",
    "{} (o seu recorde, não provado)",
};
// Russian. Nouns change their form with the number before them, and getWording puts in digits
// without adapting the words around them. Putting the number after a colon avoids the problem:
// "Осталось шагов: {}" becomes "Осталось шагов: 2" or "Осталось шагов: 5" with the same noun form.
constexpr std::array<std::string_view, kOwnCount> kOwnRussian{
    "Музыка",
    "Звук",
    "Автоматическое решение",
    "Нажмите, чтобы ускорить",
    "Шаги",
    "Толчки",
    "Рекорд",
    "На местах",
    "3D",
    "Ваша конфиденциальность",
    "Quillon показывает рекламу самой игры.",
    "Отказ означает: реклама игры остаётся, по очереди, и никогда не подбирается по вашей игре.",
    "Ничего о вас не хранится и не отправляется; на этом компьютере остаётся только ваш ответ.",
    "Отказаться",
    "Принять",
    "РЕКЛАМА",
    "НАГРАДА",
    "Реклама игры",
    "Закрыть",
    "Награда через {} с",
    "Награда получена",
    "Quillon: 750 уровней",
    "Пять наборов от «Вход» до «Предел». Как далеко вы продвинетесь?",
    "Застряли на уровне?",
    "Автоматическое решение проиграет решение за несколько бриллиантов.",
    "Три звезды",
    "Повторите лучшее число шагов, чтобы получить три звезды.",
    "Вид сверху",
    "Переключитесь на 2D, чтобы ясно видеть поле.",
    "✕",
    "…",
    "Осталось шагов: {}",
    "Решено",
    "Нет решения: отмените {} раз",
    "Нет решения",
    "Подсказки пока нет",
    "Скопировано шагов: {}",
    "Решение не сохранено",
    "Пропущено: {}, см. журнал",
    "рекорд: ещё не доказан",
    "{} (ваш рекорд, не доказан)",
};
// Japanese. The full-width "：", "（" and "？" are characters of their own, but the placeholder has
// to stay the two ASCII characters "{}", because getWording searches for exactly those; with
// full-width braces the number would land after the text instead. For 42 the last line becomes
// "42（自己ベスト、未証明）".
constexpr std::array<std::string_view, kOwnCount> kOwnJapanese{
    "音楽",
    "効果音",
    "自動で解いています",
    "タップで早送り",
    "歩数",
    "押した数",
    "最高記録",
    "ゴール上",
    "3D",
    "プライバシー",
    "Quillon はこのゲーム自身の広告を表示します。",
    "拒否すると：ゲームの広告は順番に表示され続け、あなたのプレイから選ばれることはありません。",
    "あなたについての情報は保存も送信もされません。このコンピューターに残るのは回答だけです。",
    "拒否する",
    "同意する",
    "広告",
    "報酬",
    "ゲームの広告",
    "閉じる",
    "報酬まで {} 秒",
    "報酬を獲得しました",
    "Quillon：750 レベル",
    "入門から限界まで五つのパック。どこまで押せますか？",
    "レベルで行き詰まりましたか？",
    "自動解答はダイヤモンド数個で解答を再生します。",
    "星三つ",
    "最少歩数に並べば星三つを獲得できます。",
    "真上からの表示",
    "2D 表示に切り替えると盤面がよく見えます。",
    "✕",
    "…",
    "残り {} 歩",
    "クリア",
    "解けません：{} 回戻す",
    "解けません",
    "今はヒントがありません",
    "{} 歩をコピーしました",
    "解答を保存できませんでした",
    "{} 件をスキップ（ログを参照）",
    "最高記録：まだ証明されていません",
    "{}（自己ベスト、未証明）",
};
// Korean. Counting words attach to the number without a space, so "{}초 후 보상" becomes "5초 후 보상" for
// 5. A placeholder at the very start is found like one further on: the search returns 0, and
// getWording treats npos alone as missing.
constexpr std::array<std::string_view, kOwnCount> kOwnKorean{
    "음악",
    "효과음",
    "자동 풀이 중",
    "탭하면 빨라집니다",
    "걸음",
    "밀기",
    "최고 기록",
    "목표 위",
    "3D",
    "개인정보 보호",
    "Quillon은 게임 자체의 광고를 보여 줍니다.",
    "거부하면: 게임 광고는 차례대로 계속 나오며, 플레이에 따라 골라지지 않습니다.",
    "당신에 대한 정보는 저장되거나 전송되지 않으며, 이 컴퓨터에는 응답만 남습니다.",
    "거부",
    "동의",
    "광고",
    "보상",
    "게임 광고",
    "닫기",
    "{}초 후 보상",
    "보상을 받았습니다",
    "Quillon: 750개 레벨",
    "입문부터 한계까지 다섯 팩. 어디까지 밀 수 있나요?",
    "레벨에서 막혔나요?",
    "자동 풀이가 다이아몬드 몇 개로 풀이를 재생합니다.",
    "별 세 개",
    "최소 걸음 수와 같으면 별 세 개를 얻습니다.",
    "위에서 보기",
    "2D 보기로 바꾸면 판이 잘 보입니다.",
    "✕",
    "…",
    "{}걸음 남음",
    "해결",
    "풀 수 없음: {}번 되돌리세요",
    "풀 수 없음",
    "지금은 힌트가 없습니다",
    "{}걸음을 복사했습니다",
    "풀이를 저장하지 못했습니다",
    "{}개 건너뜀, 로그 참조",
    "최고 기록: 아직 증명되지 않음",
    "{} (내 기록, 증명되지 않음)",
};
// Simplified Chinese. chineseSet also picks this set when the code names neither a script nor a
// region it knows, so "zh", "zh_CN" and "zh_SG" all come here. The spaces around a placeholder are
// kept: 3 turns "跳过 {} 关，见日志" into "跳过 3 关，见日志".
constexpr std::array<std::string_view, kOwnCount> kOwnSimplifiedChinese{
    "音乐",
    "音效",
    "自动解题中",
    "点击加速",
    "步数",
    "推箱",
    "最佳",
    "已到位",
    "3D",
    "你的隐私",
    "Quillon 只展示本游戏自己的广告。",
    "拒绝意味着：游戏广告仍会轮流出现，但绝不根据你的游戏内容挑选。",
    "不会保存或发送任何关于你的信息；只有你的回答留在这台电脑上。",
    "拒绝",
    "同意",
    "广告",
    "奖励",
    "本游戏的广告",
    "关闭",
    "{} 秒后获得奖励",
    "已获得奖励",
    "Quillon：750 个关卡",
    "从入门到极限共五个关卡包。你能推到哪里？",
    "卡关了吗？",
    "自动解题只需几颗钻石即可演示答案。",
    "三颗星",
    "步数追平最佳记录即可获得三颗星。",
    "俯视视角",
    "切换到 2D 视角，看清整个棋盘。",
    "✕",
    "…",
    "还剩 {} 步",
    "已解决",
    "无解：撤销 {} 次",
    "无解",
    "暂时没有提示",
    "已复制 {} 步",
    "答案未保存",
    "跳过 {} 关，见日志",
    "最佳：尚未证明",
    "{}（你的最佳，未证明）",
};
// Traditional Chinese. This is a list of its own, not converted from the simplified one, so a
// change of meaning there has to be repeated here by hand. "zh_TW", "zh_HK", "zh_MO" and "zh_Hant"
// lead here through chineseSet, and "ChineseTraditional" through kLanguages.
constexpr std::array<std::string_view, kOwnCount> kOwnTraditionalChinese{
    "音樂",
    "音效",
    "自動解題中",
    "點擊加速",
    "步數",
    "推箱",
    "最佳",
    "已到位",
    "3D",
    "你的隱私",
    "Quillon 只展示本遊戲自己的廣告。",
    "拒絕意味著：遊戲廣告仍會輪流出現，但絕不根據你的遊戲內容挑選。",
    "不會保存或傳送任何關於你的資訊；只有你的回答留在這台電腦上。",
    "拒絕",
    "同意",
    "廣告",
    "獎勵",
    "本遊戲的廣告",
    "關閉",
    "{} 秒後獲得獎勵",
    "已獲得獎勵",
    "Quillon：750 個關卡",
    "從入門到極限共五個關卡包。你能推到哪裡？",
    "卡關了嗎？",
    "自動解題只需幾顆鑽石即可演示答案。",
    "三顆星",
    "步數追平最佳紀錄即可獲得三顆星。",
    "俯視視角",
    "切換到 2D 視角，看清整個棋盤。",
    "✕",
    "…",
    "還剩 {} 步",
    "已解決",
    "無解：撤銷 {} 次",
    "無解",
    "暫時沒有提示",
    "已複製 {} 步",
    "答案未儲存",
    "跳過 {} 關，見日誌",
    "最佳：尚未證明",
    "{}（你的最佳，未證明）",
};

// [SECTION] Lookup

struct SetEntry {
  // Returned by setName and printed in the error text of at; matching a language code goes by
  // kLanguages and does not look at this name.
  std::string_view name;
  // The text of key 0. The arrays come in two lengths and therefore two types; a bare pointer lets
  // one table hold both, but then the length has to travel along in count.
  const std::string_view* texts;
  // Number of texts behind the pointer, 30 for Italian and 29 for the others, so the keys 0 to
  // count - 1 may be read.
  int count;
  // The text of key WordingKey::First. It needs no length beside it, because entry takes only
  // arrays of kOwnCount texts and the WordingKey range then serves as the bounds check.
  const std::string_view* own;
};

// N is deduced from the array passed in, so the stored count cannot drift from the real length:
// kItalian yields 30 without anyone writing the number. The result keeps pointers, not copies, so
// both arrays have to outlive it; the ones used here are constants at namespace scope, which last
// for the whole run and also let kSets be built at compile time.
template <std::size_t N>
constexpr SetEntry entry(std::string_view name, const std::array<std::string_view, N>& texts,
                         const std::array<std::string_view, kOwnCount>& own) {
  // The length becomes an int because keys are ints, so find compares two signed numbers and at
  // can print count - 1 directly.
  return {name, texts.data(), static_cast<int>(N), own.data()};
}

// In the order of the WordingSet enumerators.
constexpr std::array<SetEntry, 11> kSets{
    entry("English", kEnglish, kOwnEnglish),
    entry("French", kFrench, kOwnFrench),
    entry("German", kGerman, kOwnGerman),
    entry("Italian", kItalian, kOwnItalian),
    entry("Spanish", kSpanish, kOwnSpanish),
    entry("Portuguese", kPortuguese, kOwnPortuguese),
    entry("Russian", kRussian, kOwnRussian),
    entry("Japanese", kJapanese, kOwnJapanese),
    entry("Korean", kKorean, kOwnKorean),
    entry("Simplified Chinese", kSimplifiedChinese, kOwnSimplifiedChinese),
    entry("Traditional Chinese", kTraditionalChinese, kOwnTraditionalChinese),
};

// The one way into kSets, shared by find, at, keyCount and setName, so that all four agree on the
// set even for a bad value. The enumerator's number is the index, which is why the order of kSets
// matters: two swapped lines there would compile and show the wrong language.
const SetEntry& setEntry(WordingSet set) noexcept {
  // A negative value turns into a very large size_t here, so the single comparison below catches
  // values on both sides of the range.
  const auto i = static_cast<std::size_t>(set);
  // An enumerator value outside the enumeration is a programmer's mistake; falling back to
  // English keeps the lookup total instead of reading outside kSets.
  return i < kSets.size() ? kSets[i] : kSets[0];
}

// [SECTION] Language codes

// ASCII only: language codes are ASCII, and a hand-made fold keeps the answer independent of
// whatever locale the process runs in.
bool sameIgnoringCase(std::string_view a, std::string_view b) noexcept {
  // Comparing the lengths first keeps b[i] inside its view in the loop, and it rules out prefix
  // matches: "p" or "por" does not pass for "portuguese".
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Moves A to Z onto a to z by their distance from 'A': 'T' is 19 past 'A' and becomes 't', 19
    // past 'a'. Other bytes, including those of non-ASCII letters, pass unchanged.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Both sides are folded, so neither the caller's case nor the spelling in a table matters:
    // "ZH" equals "zh".
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  // Two empty views also get here and count as equal. No code in kLanguages is empty, so an empty
  // language still matches nothing there.
  return true;
}

// One accepted spelling and the set it leads to. Several spellings may share a set, as "de" and
// "german" do.
struct LanguageName {
  std::string_view code;  // ISO 639-1, or an English name
  WordingSet set;
};

// Searched from the top by setForLanguage, which compares the whole head of the code, so the order
// does not affect the result as long as no code appears twice. Plain "zh" and "chinese" are absent
// because they need the script or region and go to chineseSet first. "chinesesimplified" and
// "chinesetraditional" carry the choice in a single word without a separator, so they are matched
// here. A new language needs its line here as well as its own entry in kSets.
constexpr std::array<LanguageName, 20> kLanguages{{
    {"en", WordingSet::English},
    {"fr", WordingSet::French},
    {"de", WordingSet::German},
    {"it", WordingSet::Italian},
    {"es", WordingSet::Spanish},
    {"pt", WordingSet::Portuguese},
    {"ru", WordingSet::Russian},
    {"ja", WordingSet::Japanese},
    {"ko", WordingSet::Korean},
    {"english", WordingSet::English},
    {"french", WordingSet::French},
    {"german", WordingSet::German},
    {"italian", WordingSet::Italian},
    {"spanish", WordingSet::Spanish},
    {"portuguese", WordingSet::Portuguese},
    {"russian", WordingSet::Russian},
    {"japanese", WordingSet::Japanese},
    {"korean", WordingSet::Korean},
    {"chinesesimplified", WordingSet::SimplifiedChinese},
    {"chinesetraditional", WordingSet::TraditionalChinese},
}};

// Chinese without a script follows the region: Taiwan, Hong Kong and Macau write the
// traditional characters. An explicit script wins over the region ("zh_Hans_HK" is simplified).
WordingSet chineseSet(std::string_view rest) noexcept {
  // A region is only remembered, not returned at once, because a script may still follow it:
  // "HK_Hans" sets this flag and then returns simplified.
  bool traditionalRegion = false;
  // Takes one part off the front in each round, so script and region are recognised in either
  // order and unknown parts are passed over. "Hant_CN" returns traditional in the first round,
  // before the region is looked at.
  while (!rest.empty()) {
    // Both separators count, since POSIX locales write "zh_TW" and language tags write "zh-TW".
    const auto cut = rest.find_first_of("_-");
    const std::string_view part = rest.substr(0, cut);
    // The test for npos is what ends the loop after the last part. npos + 1 wraps to 0, so without
    // it rest would stay the same view and the loop would run forever. A separator at the very end
    // is fine: cut + 1 then equals the size, for which substr returns an empty view and does not
    // throw.
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    if (sameIgnoringCase(part, "hant")) {
      return WordingSet::TraditionalChinese;
    }
    if (sameIgnoringCase(part, "hans")) {
      return WordingSet::SimplifiedChinese;
    }
    if (sameIgnoringCase(part, "tw") || sameIgnoringCase(part, "hk") || sameIgnoringCase(part, "mo")) {
      traditionalRegion = true;
    }
  }
  // Reached when no script was named. An empty rest, as from plain "zh", and regions such as "CN"
  // or "SG" leave the flag false and give simplified.
  return traditionalRegion ? WordingSet::TraditionalChinese : WordingSet::SimplifiedChinese;
}

}  // namespace

// Joins two separate key ranges: the shared keys, counted from 0 with a length that depends on the
// set, and the WordingKey range, which has the same length in each set. A key in neither range
// gives an empty optional, so callers can probe for a key without an exception.
std::optional<std::string_view> WordingTable::find(WordingSet set, int key) noexcept {
  const SetEntry& e = setEntry(set);
  // This range is tested first because its keys are no index into the shared texts; the count
  // check below would turn them away.
  if (key >= WordingKey::First && key <= WordingKey::Last) {
    // Subtracting First makes the key a position: First + 31 reads position 31, "{} moves left" in
    // English.
    return e.own[key - WordingKey::First];
  }
  // The limit belongs to the set, not to the table as a whole: key 29 passes for Italian, where
  // count is 30, and is refused for the other sets, where it is 29.
  if (key < 0 || key >= e.count) {
    return std::nullopt;
  }
  // The view points at a string literal, so it stays valid for the whole run and the caller has
  // nothing to free.
  return e.texts[key];
}

// The strict form of find, for callers that take a missing key as an error; Settings::getWording
// passes the exception on. A key that exists in Italian alone therefore works in one device
// language and throws in the others.
std::string_view WordingTable::at(WordingSet set, int key) {
  if (auto text = find(set, key)) {
    return *text;
  }
  // Looked up again only to word the message. A set value outside the enumeration was answered
  // from English, and the message then names English too.
  const SetEntry& e = setEntry(set);
  // Key 29 in French gives "wording key 29 is not in the French set (keys 0 to 28 and ...", with
  // the WordingKey range at the end. The name is copied into a std::string first because a
  // string_view cannot simply be joined to a string with +.
  throw std::out_of_range("wording key " + std::to_string(key) + " is not in the " + std::string(e.name) +
                          " set (keys 0 to " + std::to_string(e.count - 1) + " and " +
                          std::to_string(WordingKey::First) + " to " + std::to_string(WordingKey::Last) + ")");
}

// Counts the shared keys alone, 30 for Italian and 29 for the others. The WordingKey texts are not
// included, so a loop from 0 up to this number does not visit them.
int WordingTable::keyCount(WordingSet set) noexcept { return setEntry(set).count; }

// An English name for display or messages, not a language code: "Simplified Chinese" contains a
// space and matches nothing in kLanguages, so setForLanguage would answer English for it.
std::string_view WordingTable::setName(WordingSet set) noexcept { return setEntry(set).name; }

// Takes a locale such as "fr_FR.UTF-8", a tag such as "pt-BR" or an English language name, in
// upper or lower case, and always returns a set. The input is narrowed step by step without
// copying: first the codeset and modifier go, then the head is split from the rest. "zh_TW.UTF-8"
// becomes "zh_TW", then head "zh" and rest "TW", and chineseSet answers traditional.
WordingSet WordingTable::setForLanguage(std::string_view language) noexcept {
  // Drop a POSIX codeset or modifier: "fr_FR.UTF-8", "de_DE@euro".
  language = language.substr(0, language.find_first_of(".@"));
  // The codeset has to be gone by now, or "zh_TW.UTF-8" would leave "TW.UTF" as a part and the
  // region would not be recognised.
  const auto cut = language.find_first_of("_-");
  // Without a separator cut is npos, and substr then takes the whole text as the head: "german"
  // stays "german".
  const std::string_view head = language.substr(0, cut);
  // Empty when there is no separator, which chineseSet reads as neither script nor region.
  const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : language.substr(cut + 1);

  // Chinese is the one language with two sets, so it is settled here, where the rest of the code
  // is still at hand; the table below sees only the head.
  if (sameIgnoringCase(head, "zh") || sameIgnoringCase(head, "chinese")) {
    return chineseSet(rest);
  }
  // The region plays no part from here on: "de_AT" and "de_CH" both match on "de".
  for (const LanguageName& l : kLanguages) {
    if (sameIgnoringCase(head, l.code)) {
      return l.set;
    }
  }
  // Empty input, the "C" and "POSIX" locales, and languages without a set, such as "nl", end here,
  // so a caller needs no error path.
  return WordingSet::English;
}

}  // namespace quillon
