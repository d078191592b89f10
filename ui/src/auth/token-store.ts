// Every instance shares one memory slot; the token is never written to storage or disk.
let currentToken: string | null = null;

export class TokenStore {
  async getToken(): Promise<string | null> {
    return currentToken;
  }

  async setToken(token: string): Promise<void> {
    currentToken = token;
  }

  async clearToken(): Promise<void> {
    currentToken = null;
  }
}
