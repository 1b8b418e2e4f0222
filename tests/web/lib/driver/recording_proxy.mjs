// A proxy that lets nothing through and records what was asked of it: the browser is told to
// send every request here, so what reaches it is what the page tried to get from outside.
import net from 'node:net';

export async function recordingProxy() {
  const asked = [];
  const server = net.createServer((socket) => {
    socket.once('data', (chunk) => {
      asked.push(chunk.toString('latin1').split('\r\n')[0]);
      socket.end('HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n');
    });
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { port: server.address().port, asked, close: () => new Promise((resolve) => server.close(resolve)) };
}
