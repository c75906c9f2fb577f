/*
 * Holds the Portuguese rules text of the app's card games and hands it out as one shared,
 * read-only list. Each page pairs a title with an ordered list of sections, and each section is a
 * heading with one paragraph under it. The first ten pages describe a named game, starting with
 * the table and the deal and ending with the scoring. The last page, "Outros", gives advice for
 * games that are not on the list. The text is plain data: nothing here draws it, picks a page or
 * depends on the user's settings.
 */
#include "shell/rules_pages.h"

namespace Vessora::Tallykeep::V2 {

// Hands out the same vector on each call, by reference, so callers should bind it to a const
// reference; storing it in a plain vector variable would copy every section's strings. A page
// carries no Game value, so its position is the only link to its game: index 0 is Bridge, 6 is
// Poker and 10 is Outros. Adding, removing or moving a page shifts the ones behind it, and the
// Game values must change in step. A page put between Bridge and Buraco, for instance, would move
// Poker to index 7 and leave index 6 showing Pif-Paf.
const std::vector<RulesPage>& AllRulesPages() {
  // Built when the function is first called and reused afterwards; the language makes this first
  // build happen once even if several threads arrive together. Titles are pointers to literals,
  // which last as long as the program, while headings and texts are copied into strings.
  // Neighbouring literals are joined with nothing between them, so a piece that ends in the middle
  // of a sentence needs its own blank before the closing quote: "de 52 " followed by "cartas. "
  // reads "de 52 cartas. ". Without that blank the two words would run together on the screen.
  static const std::vector<RulesPage> pages = {
      {"Bridge",
       {{"A mesa", "Quatro jogadores em duas duplas fixas, sentados frente a frente, com o baralho completo de 52 "
                   "cartas. Cada um recebe 13 cartas."},
        {"O leilão", "Antes do carteado, os jogadores fazem lances dizendo quantas vazas a dupla pretende ganhar "
                     "acima de seis e em qual naipe (ou sem trunfo). O maior lance vira o contrato."},
        {"O carteado", "Quem está à esquerda do declarante sai jogando. É obrigatório seguir o naipe; quem não "
                       "tem pode trunfar ou descartar. O parceiro do declarante abre as cartas na mesa, o morto."},
        {"Pontuação", "A dupla que cumpre o contrato marca os pontos das vazas contratadas e os bônus; se falhar, "
                      "os adversários marcam pelas vazas que faltaram. Anote no Tallykeep os pontos de cada mão."}}},
      {"Buraco",
       {{"A mesa", "De 2 a 4 jogadores (em duplas quando são 4), com dois baralhos e os curingas. Cada um recebe "
                   "11 cartas e são separados dois mortos de 11 cartas."},
        {"Como se joga", "Na sua vez, compre do monte ou pegue todo o lixo, baixe jogos (sequências do mesmo naipe "
                         "ou trincas) e descarte uma carta. Quem acaba as cartas pega o morto."},
        {"Canastras", "Um jogo de sete cartas ou mais é uma canastra: limpa (sem curinga) vale mais que suja. "
                      "Só pode bater a dupla que já pegou o morto e tem pelo menos uma canastra."},
        {"Pontuação", "Some os pontos das cartas baixadas e das canastras e desconte as cartas que ficaram na mão. "
                      "A partida costuma ir até 3.000 pontos."}}},
      {"Cacheta",
       {{"A mesa", "De 2 a 8 jogadores, com dois baralhos sem os oitos, noves e dez. Cada jogador recebe 9 cartas "
                   "e a carta virada define o curinga da rodada."},
        {"Como se joga", "Compre uma carta do monte ou a do descarte e descarte outra. O objetivo é formar três jogos "
                         "de três cartas: trincas ou sequências do mesmo naipe."},
        {"Batida", "Bate quem forma os três jogos e mostra a mão. Os outros perdem pontos conforme combinado na "
                   "mesa."},
        {"Pontuação", "Cada jogador começa com um número de pontos e perde quando não bate. Quem zerar sai do jogo; "
                      "vence o último que sobrar."}}},
      {"Escopa",
       {{"A mesa", "De 2 a 6 jogadores, sozinhos ou em duplas, com o baralho de 40 cartas. Cada um recebe 3 "
                   "cartas e 4 ficam abertas na mesa."},
        {"Como se joga", "Na sua vez, jogue uma carta e recolha as cartas da mesa que, somadas com ela, dão 15. "
                         "O ás vale 1, as figuras valem 8, 9 e 10."},
        {"Escopa", "Quem recolhe todas as cartas da mesa de uma vez faz uma escopa e ganha um ponto extra."},
        {"Pontuação", "No fim da mão contam-se as escopas, quem tem mais cartas, mais ouros, o sete de ouros e o "
                      "setenta. Vence quem chegar primeiro a 15 pontos."}}},
      {"Mau-Mau",
       {{"A mesa", "De 2 a 8 jogadores com um baralho de 52 cartas. Cada um recebe 5 cartas e uma carta é virada "
                   "para começar o descarte."},
        {"Como se joga", "Na sua vez, jogue uma carta do mesmo naipe ou do mesmo valor da carta de cima. Quem não "
                         "pode jogar compra uma carta."},
        {"Cartas especiais", "O sete faz o próximo comprar duas, o ás pula a vez do próximo, o oito inverte a "
                             "ordem e o valete muda o naipe pedido."},
        {"Pontuação", "Ao ficar com uma carta, diga \"Mau\"; ao bater, \"Mau-Mau\". Quem esquece compra cartas. "
                      "Os outros somam os pontos das cartas que sobraram: ganha quem tiver menos."}}},
      {"Pif-Paf",
       {{"A mesa", "De 2 a 8 jogadores com dois baralhos completos, sem curingas. Cada um recebe 9 cartas."},
        {"Como se joga", "Compre do monte ou do descarte e descarte uma carta. Forme jogos de três ou mais cartas: "
                         "trincas de mesmo valor ou sequências do mesmo naipe."},
        {"Batida", "Bate quem junta todas as cartas da mão em jogos e descarta a última. A rodada acaba na "
                   "batida."},
        {"Pontuação", "Os outros jogadores somam os pontos das cartas soltas. Ao passar do limite combinado, o "
                      "jogador sai; vence quem ficar por último ou com menos pontos."}}},
      {"Poker",
       {{"A mesa", "De 2 a 10 jogadores com um baralho de 52 cartas. Cada um começa com a mesma quantidade de "
                   "fichas, os pontos iniciais."},
        {"Como se joga", "No Texas Hold'em, cada jogador recebe 2 cartas fechadas e 5 cartas comunitárias são "
                         "abertas em três etapas. Em cada etapa há uma rodada de apostas: passar, apostar, pagar, "
                         "aumentar ou desistir."},
        {"As mãos", "Da mais fraca para a mais forte: carta alta, par, dois pares, trinca, sequência, flush, full "
                    "house, quadra, straight flush e royal flush."},
        {"Pontuação", "Quem tem a melhor mão no fim, ou o último que não desistiu, leva o pote. Anote as fichas "
                      "de cada jogador a cada mão; quem fica sem fichas sai."}}},
      {"Sueca",
       {{"A mesa", "Quatro jogadores em duas duplas, com o baralho de 40 cartas. Cada um recebe 10 cartas e a "
                   "última carta do carteador define o trunfo."},
        {"Como se joga", "É obrigatório seguir o naipe da primeira carta da vaza; quem não tem pode cortar com "
                         "trunfo. Ganha a vaza a carta mais alta do naipe pedido ou o trunfo mais alto."},
        {"Valor das cartas", "Ás vale 11, sete (a bisca) vale 10, rei 4, valete 3 e dama 2. As demais não valem "
                             "pontos. O total do baralho é 120."},
        {"Pontuação", "A dupla com mais de 60 pontos ganha a partida; com 91 ou mais ganha em dobro e, fazendo "
                      "todas as vazas, ganha a bandeira."}}},
      {"Tranca",
       {{"A mesa", "De 2 a 4 jogadores (em duplas quando são 4), com dois baralhos sem curingas. Cada um recebe "
                   "11 cartas e há dois mortos."},
        {"Como se joga", "Compre do monte ou pegue o lixo, baixe sequências de três ou mais cartas do mesmo naipe "
                         "e descarte. O dois serve de coringa e os três pretos trancam o lixo."},
        {"Canastras", "Uma sequência de sete cartas é canastra: limpa sem coringa, suja com. Para bater é preciso "
                      "ter pego o morto e ter uma canastra limpa."},
        {"Pontuação", "Somam-se as cartas baixadas, as canastras e a batida, descontando as cartas da mão e os "
                      "três vermelhos. O jogo costuma ir a 3.000 pontos."}}},
      {"Truco",
       {{"A mesa", "Baralho de 40 cartas (sem oitos, noves e dez), para 2 jogadores, 4 em duplas ou 6 em trios. "
                   "Cada jogador recebe 3 cartas."},
        {"Como se joga", "A mão tem até três rodadas: vence quem ganhar duas. A carta virada define a manilha, a "
                         "carta mais forte da mão, na ordem paus, copas, espadas e ouros."},
        {"Truco!", "Uma mão vale 1 tento. Quem pede truco aumenta a aposta para 3; o adversário aceita, corre ou "
                   "pede seis, e a aposta pode subir até doze."},
        {"Pontuação", "Vence a partida quem chegar primeiro a 12 tentos. Marque os tentos de cada mão no "
                      "Tallykeep."}}},
      {"Outros",
       {{"Qualquer jogo", "Use esta opção para qualquer jogo de cartas que não está na lista: as regras são as da "
                          "sua mesa."},
        {"Como marcar", "Escolha se o jogo vai por pontos corridos ou em melhor de partidas, diga quantos "
                        "jogadores e como se agrupam, e anote os pontos de cada partida."},
        {"Dica", "Combine antes de começar quantas partidas serão jogadas e quem ganha em caso de empate. Se o "
                 "seu jogo merece um lugar na lista, sugira na tela de escolha."}}},
  };
  // The reference stays good after the return because the vector is static, and since it is const
  // no page is added or moved later; pointers to a page or a section can therefore be kept until
  // the program shuts down. Code that walks a page should go by the size of its sections, not by a
  // fixed count: the ten named games have four sections each, but Outros has three, so its last
  // valid section index is 2. An index into the list itself must stay between 0 and 10, as the
  // vector's brackets do not check it.
  return pages;
}

}  // namespace Vessora::Tallykeep::V2
