"""The e-file service and the maker's web server, on loopback, for the tests: efile_servers.py FOLDER

The service speaks SOAP 1.1 over HTTPS with FOLDER/server.pem and FOLDER/server.key; the maker's server plain HTTP.
It prints the two ports, keeps each request as FOLDER/NNNNN.json, and ends when its input closes.

What each answers is read from FOLDER/script.json at each request: {"Transmit": {"mode": "xml", "body": "..."}}.
Modes: "xml" (the body inside a SOAP envelope, the default), "raw" (the body as it stands), "fault" (the body as the
fault's text, with the HTTP status given as "code", 500 unless given), "drop" (the
connection closes without an answer), "silent" (no answer for a minute), "status" (the HTTP status given as "code",
with the body), "trickle" (the answer two bytes a second), "huge" (an endless answer, of a declared length of 1.5 GB
when "code" is 1). The key "wsdl" in mode "endpoint" gives a description whose SOAP address is the body. Pages of the
maker's server are keyed by their path; it also keeps what is posted to it.
"""

import http.server
import itertools
import json
import pathlib
import socket
import ssl
import sys
import threading
import time
import urllib.parse

folder = pathlib.Path(sys.argv[1])
numbers = itertools.count(1)
lock = threading.Lock()
namespace = "https://wagefiler.example/WageFiler/WageFiler/"
operations = ["AccountSetup", "Transmit", "GetUnconfirmedBatchCost", "Confirm", "GetUserData", "GetUserAccountData",
              "EmailCredentials", "GeneralStatusCheck", "DetailedStatusCheck"]


def wsdl(port, location=None):
    location = location or f"https://127.0.0.1:{port}/WageFilerWS/wagefiler.asmx"
    messages = "".join(
        f'<wsdl:message name="{op}SoapIn"><wsdl:part name="parameters" element="tns:{op}"/></wsdl:message>'
        f'<wsdl:message name="{op}SoapOut"><wsdl:part name="parameters" element="tns:{op}Response"/></wsdl:message>'
        for op in operations)
    port_ops = "".join(
        f'<wsdl:operation name="{op}"><wsdl:input message="tns:{op}SoapIn"/>'
        f'<wsdl:output message="tns:{op}SoapOut"/></wsdl:operation>' for op in operations)
    binding_ops = "".join(
        f'<wsdl:operation name="{op}"><soap:operation soapAction="{namespace}{op}" style="document"/>'
        f'<wsdl:input><soap:body use="literal"/></wsdl:input></wsdl:operation>' for op in operations)
    return f"""<?xml version="1.0" encoding="utf-8"?>
<wsdl:definitions xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:soap12="http://schemas.xmlsoap.org/wsdl/soap12/" xmlns:tns="{namespace}" targetNamespace="{namespace}">
{messages}<wsdl:portType name="WageFilerSoap">{port_ops}</wsdl:portType>
<wsdl:binding name="WageFilerSoap12" type="tns:WageFilerSoap"><soap12:binding/></wsdl:binding>
<wsdl:binding name="WageFilerSoap" type="tns:WageFilerSoap">
<soap:binding transport="http://schemas.xmlsoap.org/soap/http"/>{binding_ops}</wsdl:binding>
<wsdl:service name="WageFiler">
<wsdl:port name="WageFilerSoap12" binding="tns:WageFilerSoap12"><soap12:address location="https://127.0.0.1:1/"/></wsdl:port>
<wsdl:port name="WageFilerSoap" binding="tns:WageFilerSoap">
<soap:address location="{location}"/></wsdl:port>
</wsdl:service></wsdl:definitions>"""


def script(key):
    path = folder / "script.json"
    answers = json.loads(path.read_text()) if path.exists() else {}
    return answers.get(key, {})


def record(entry):
    with lock:
        (folder / f"{next(numbers):05}.json").write_text(json.dumps(entry))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body, kind="text/xml; charset=utf-8"):
        body = body.encode()
        self.send_response(code)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def answer(self, key, default, envelope):
        how = script(key)
        mode = how.get("mode", "xml")
        body = how.get("body", default)
        if mode == "drop":
            self.connection.shutdown(socket.SHUT_RDWR)
            self.close_connection = True
        elif mode == "silent":
            time.sleep(60)
        elif mode == "fault":
            self.reply(int(how.get("code", 500)), envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                     f"<faultstring>{body}</faultstring></soap:Fault>"))
        elif mode == "status":
            self.reply(int(how.get("code", 500)), body, "text/html")
        elif mode == "raw":
            self.reply(200, body)
        elif mode == "trickle":
            data = envelope(body).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for at in range(0, len(data), 2):
                    self.wfile.write(data[at:at + 2])
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
        elif mode == "huge":
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            if how.get("code") == 1:
                self.send_header("Content-Length", str(1536 * 1024 * 1024))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            chunk = b"<a>" + b" " * (1024 * 1024 - 3)
            try:
                for _ in range(1536):
                    self.wfile.write(chunk)
            except OSError:
                pass
        elif mode == "endpoint":
            self.reply(200, wsdl(self.server.server_address[1], body))
        else:
            self.reply(200, envelope(body))


def envelope(content):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope '
            'xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>' + content + "</soap:Body></soap:Envelope>")


class Service(Handler):
    def do_GET(self):
        record({"server": "service", "method": "GET", "path": self.path})
        if self.path.lower().endswith("?wsdl"):
            self.answer("wsdl", wsdl(self.server.server_address[1]), lambda body: body)
        else:
            self.reply(404, "")

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode()
        action = self.headers.get("SOAPAction", "").strip('"')
        operation = action.rsplit("/", 1)[-1]
        record({"server": "service", "method": "POST", "path": self.path, "action": action,
                "operation": operation, "body": body})
        default = f"<{operation}Response xmlns=\"{namespace}\"><{operation}Result>1</{operation}Result></{operation}Response>"
        self.answer(operation, default, envelope)


class Maker(Handler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        record({"server": "maker", "method": "GET", "path": url.path, "query": url.query})
        page = url.path.rsplit("/", 1)[-1]
        defaults = {"connect.tst": "YES"}
        self.answer(page, defaults.get(page, "<html>OK</html>"), lambda body: body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode(errors="replace")
        record({"server": "maker", "method": "POST", "path": self.path, "body": body})
        self.reply(200, "<html>OK</html>")


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


service = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(folder / "server.pem", folder / "server.key")
service.socket = context.wrap_socket(service.socket, server_side=True)
maker = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Maker)
serve(service)
serve(maker)
print(service.server_address[1], maker.server_address[1], flush=True)
sys.stdin.read()
