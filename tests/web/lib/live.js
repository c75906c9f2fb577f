// A live table's owner as the tests play it: the table made on the service and its events
// posted with the owner key, as the owner's app sends them; or the owner's app itself.
import {openApp, openChooser, readDataFile, startBuraco, tap, waitFor} from './app.js';

export async function openTable(origin) {
  const reply = await fetch(`${origin}/live.json`, {method: 'POST'});
  if (reply.status !== 201) throw new Error(`POST /live.json: ${reply.status}`);
  const table = await reply.json();
  let seq = 0;
  return {
    code: table.code,
    link: `${origin}${table.url}`,
    // Gives the event's seq.
    async send(event) {
      const body = JSON.stringify({seq: ++seq, ...event});
      const sent = await fetch(`${origin}/live/${table.code}/events.json`,
                               {method: 'POST', headers: {'Live-Owner-Key': table.owner_key}, body});
      if (sent.status !== 201) throw new Error(`event ${body}: ${sent.status} ${await sent.text()}`);
      return seq;
    },
  };
}

// A game of Truco in pairs, best of 3.
export const TRUCO_START = {
  type: 'start', game: 'truco', initial_value: 0, decision: {rule: 'victories', target: 0},
  record: {game: 'truco', type: 'bestof', num_matches: 3, type_players: 'doubles', num_players: 4,
           players: ['Conceição e João', 'Ângela e Zé'], matches: []},
};

export const match = (index, points, time = '00:03:00') =>
  ({type: 'match', index, match: {time, scores: points.map((p, player) => ({player, points: p}))}});
export const points = (values) => ({type: 'points', points: values});

// The owner's phone: a game of Buraco in pairs (Bia and Caio, Duda and Edu) shared live from its
// play screen; gives the table's code.
export async function shareBuracoLive(page, origin) {
  await openApp(page, `${origin}/app/`);
  await openChooser(page);
  await startBuraco(page);
  await tap(page, 'Ao vivo');
  await waitFor(page, 'PARAR DE COMPARTILHAR');
  const {code} = JSON.parse(await readDataFile(page, 'LiveTable.json'));
  await tap(page, 'FECHAR');
  return code;
}
