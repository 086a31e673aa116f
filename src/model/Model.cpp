// Portfolio and market data model.
